#pragma once
// `blockpark report --data DIR [--data DIR ...] --out FILE.html [--json]`: what players did with
// each level, beside what the level tools measure of it, as one self-contained page.

namespace bp::app {

int ReportMain(int argc, char** argv);

} // namespace bp::app
