/*
 * Holds the fixed table of tab titles and page descriptions. The dialog walks it to insert its
 * tabs, using each row's index as the tab position.
 */
#include "ui/settings/settings_pages.h"

namespace vl {

const std::array<SettingsPage, 10>& settingsPages() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and the text pointers. The index of each row equals its place in the array and
    // must stay that way: the same number selects the tab, the entry in the state's page windows
    // and the page opened by /page:N. A new page also changes the array size here and in the
    // header, and the page limits checked by the option tests.
    static const std::array<SettingsPage, 10> kPages = {{
        {0, L"Quality",
         L"Automatic quality uses the hardware calibration measured by Benchmarks. Hover over any setting to "
         L"see "
         L"its range and default."},
        {1, L"Performance",
         L"0 means automatic for the particle, firework and resolution limits. A different graphics adapter "
         L"is "
         L"used the next time the show starts."},
        {2, L"Fireworks",
         L"Intensity scales the whole show; the other settings fine-tune it. A seed other than 0 replays the "
         L"same "
         L"show every time."},
        {3, L"Firework types",
         L"Tick an effect to include it in the show and select it to change its parameters. Ground effects "
         L"also "
         L"need \"Ground effects\" on the Fireworks tab."},
        {4, L"Effects",
         L"Each effect can be turned off for the whole show, whichever firework types use it."},
        {5, L"Presentation",
         L"HDR output needs Windows HDR to be on for the display. Hover over any setting to see its range "
         L"and "
         L"default."},
        {6, L"View",
         L"How much of the sky the screens show, and how they join. True size needs the monitor to report "
         L"its "
         L"size (most do)."},
        {7, L"Night sky",
         L"The real sky for your place: about 43,000 Hipparcos stars, the planets and the Moon, moving with "
         L"the "
         L"clock. Latitude and longitude stay on this PC."},
        {8, L"Sound", L"Hover over any setting to see its range and default."},
        {9, L"Screensaver",
         L"Choose the waiting time and turn the screensaver on in the Windows screen saver settings."},
    }};
    return kPages;
}

} // namespace vl
