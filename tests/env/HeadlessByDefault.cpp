// Every test executable runs headless unless its environment says otherwise, so a suite started by hand
// behaves as it does under ctest: no window, no sound card, the simulated clock.
#include <cstdlib>

namespace {

const bool headlessByDefault = [] {
    setenv("ZV_HEADLESS", "1", 0);
    return true;
}();

}  // namespace
