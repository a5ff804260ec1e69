/*
 * Writes a layout as JSON text and saves it to a file. LayoutToJson turns each group of records
 * into ordered JSON values, whose keys come out in the order they are assigned, and lays out the
 * outer object by hand so that each record takes one line. SaveLayout puts that text on disk and
 * reports a failed open or write as LayoutError.
 */
#include "tools/solver/Layout.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace bp::tools {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson PosJson(GridPos p) {
    return OrderedJson::array({p.X, p.Y, p.Z});
}

// Serves both a button's own dispensers and the layout's separate list, so a change here alters
// both.
OrderedJson DispenserJson(const DispenserRecord& d) {
    OrderedJson j;
    j["Direction"] = PosJson(d.Direction);
    j["Position"] = PosJson(d.Position);
    return j;
}

} // namespace

std::string LayoutToJson(const Layout& layout) {
    std::string out = "{\n";
    // Commas go before each record but the first, and after each member unless `last` is set; a
    // member added at the end must take over that flag.
    auto member = [&out](const char* name, const std::vector<OrderedJson>& records, bool last) {
        out += "  \"";
        out += name;
        out += "\": [";
        for (size_t i = 0; i < records.size(); ++i) {
            out += i == 0 ? "\n    " : ",\n    ";
            out += records[i].dump();
        }
        // An empty list closes on the same line, as [].
        out += records.empty() ? "]" : "\n  ]";
        out += last ? "\n" : ",\n";
    };
    std::vector<OrderedJson> records;
    for (const ButtonRecord& b : layout.Buttons) {
        OrderedJson j;
        j["Charges"] = b.Charges;
        // Created before the loop so that a button without pushers still gets the key, with an
        // empty array.
        j["Pushers"] = OrderedJson::array();
        for (const PusherRecord& p : b.Pushers) {
            OrderedJson pj;
            pj["Width"] = p.Width;
            pj["Length"] = p.Length;
            pj["Direction"] = PosJson(p.Direction);
            pj["Position"] = PosJson(p.Position);
            j["Pushers"].push_back(pj);
        }
        j["Dispensers"] = OrderedJson::array();
        for (const DispenserRecord& d : b.Dispensers)
            j["Dispensers"].push_back(DispenserJson(d));
        j["Position"] = PosJson(b.Position);
        records.push_back(j);
    }
    member("ButtonData", records, false);
    records.clear();
    for (GridPos p : layout.Blocks) {
        OrderedJson j;
        j["Position"] = PosJson(p);
        records.push_back(j);
    }
    member("PushablesData", records, false);
    records.clear();
    for (const HoleRecord& h : layout.Holes) {
        OrderedJson j;
        j["Amount"] = h.Amount;
        j["Position"] = PosJson(h.Position);
        records.push_back(j);
    }
    member("ConsumerData", records, false);
    records.clear();
    for (const DispenserRecord& d : layout.Dispensers)
        records.push_back(DispenserJson(d));
    member("DispenserData", records, false);
    records.clear();
    for (const BeltRecord& b : layout.Belts) {
        OrderedJson j;
        // Written as stored, while pushers and dispensers give their direction as a three-number
        // vector.
        j["Direction"] = b.Direction;
        j["Position"] = PosJson(b.Position);
        records.push_back(j);
    }
    member("BeltData", records, false);
    records.clear();
    // Hints are bare position arrays, with no object around them.
    for (GridPos p : layout.Hints)
        records.push_back(PosJson(p));
    member("HintData", records, true);
    out += "}\n";
    return out;
}

void SaveLayout(const Layout& layout, const std::string& path) {
    // Binary mode keeps the line ends as LayoutToJson made them on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw LayoutError(path + ": cannot write");
    out << LayoutToJson(layout);
    if (!out) throw LayoutError(path + ": write failed");
}

} // namespace bp::tools
