// `blockpark events`: what an event file holds, printed one event a line, as valid UTF-8 whatever
// bytes a damaged or edited file holds.

#include "app/EventsCommand.h"
#include "engine/core/Utf8.h"
#include "sdk/analytics/EventFile.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace bp::testing {
namespace {

#ifdef BLOCKPARK_HAS_SQLITE
TEST(EventsCommand, TextThatIsNotUtf8IsPrintedWithItsBadBytesReplaced) {
    BP_SKIP_WITHOUT_STREAM_CAPTURE();
    engine::test::TempDir dir;
    {
        std::string why;
        auto file = sdk::EventFile::Open(dir / "events.db", why);
        ASSERT_TRUE(file) << why;
        file->Write({1767000000,
                     "design",
                     {"name:\xff\xfe"
                      "ann",
                      "caf\xC3\xA9"},
                     0});
    }
    const engine::test::CommandResult r =
        engine::test::RunCommand([](int argc, char** argv) { return app::EventsMain(argc, argv, ""); },
                                 {"events", "--data", dir.Path().string()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("name:\xEF\xBF\xBD\xEF\xBF\xBD"
                         "ann  caf\xC3\xA9"),
              std::string::npos)
        << r.Out;
    EXPECT_EQ(engine::ValidUtf8(r.Out), r.Out);
}
#endif

} // namespace
} // namespace bp::testing
