/*
 * Holds the marks in two tables that only grow: classes in a list, methods grouped by the type
 * that declares them. Marks arrive during static initialisation and are read later by each bus.
 */
#include "framework/events/GEventRegistry.h"

#include <unordered_map>

namespace bp {

namespace {

// Function-local, so marks made while other files are being initialised find the tables built.
std::vector<MarkedClass>& ClassTable() {
    static std::vector<MarkedClass> table;
    return table;
}

std::unordered_map<std::type_index, std::vector<MarkedMethod>>& MethodTable() {
    static std::unordered_map<std::type_index, std::vector<MarkedMethod>> table;
    return table;
}

} // namespace

const std::vector<MarkedClass>& GEventRegistry::Classes() {
    return ClassTable();
}

const std::vector<MarkedMethod>* GEventRegistry::MethodsOf(std::type_index type) {
    auto found = MethodTable().find(type);
    return found == MethodTable().end() ? nullptr : &found->second;
}

void GEventRegistry::Add(MarkedClass marked) {
    ClassTable().push_back(std::move(marked));
}

void GEventRegistry::Add(std::type_index type, MarkedMethod marked) {
    // The first mark of a type creates its entry, so an entry found by MethodsOf holds at least
    // one method.
    MethodTable()[type].push_back(std::move(marked));
}

} // namespace bp
