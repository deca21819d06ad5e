/*
 * Chooses and runs the test window that suits a slot's module. run_module_test copies the slot's
 * details out of the identification record, test_window_for maps the type code to a kind of
 * window, and run_window shows it modally.
 */
#include "test_dispatch.h"

#include "analog_input_dialog.h"
#include "analog_output_dialog.h"
#include "counter_test_dialog.h"
#include "cp1252.h"
#include "digital_test_dialog.h"
#include "strings.h"

namespace vx40::config {

TestWindow test_window_for(uint8_t module_type)
{
    const unsigned t = module_type;
    if (t >= 0x01 && t <= 0x10)
        return TestWindow::Digital;
    if ((t >= VX40_TYPE_MR21 && t <= VX40_TYPE_MR23) || t == VX40_TYPE_MR27)
        return TestWindow::AnalogInput;
    if (t >= VX40_TYPE_MR24 && t <= VX40_TYPE_MR26)
        return TestWindow::AnalogOutput;
    if (t >= 0x21 && t <= 0x30)
        return TestWindow::Counter;
    // Type 0x2A was already taken as a counter above, while 0x31 lands here and gets a message
    // instead of a window.
    if (t == VX40_TYPE_EMPTY || t > 0x30)
        return TestWindow::TypeProblem;
    // Left for types up to 0x30 that no test above took; run_module_test then does nothing.
    return TestWindow::None;
}

namespace {

template <class Window> void run_window(Dialog &opener, const ModuleUnderTest &module)
{
    Window window(opener.environment(), &opener);
    // Set before run_modal, so the window knows its module from the moment it runs. Each window
    // class needs a `module` member for this.
    window.module = module;
    window.run_modal();
}

} // namespace

ModuleUnderTest module_under_test(uint8_t card, uint8_t slot, const ModuleInfo &info)
{
    // The slot must be 1 to 8; slot 1 reads entry 0, and 0 would wrap round to a huge index.
    const std::size_t entry = static_cast<std::size_t>(slot - 1);
    return {card,
            slot,
            info.ModuleType[entry],
            info.ChannelCode[entry],
            from_cp1252(info.ModelName[entry]),
            from_cp1252(info.Description[entry])};
}

void run_module_test(Dialog &opener, uint8_t card, uint8_t slot, const ModuleInfo &info)
{
    const ModuleUnderTest module = module_under_test(card, slot, info);
    switch (test_window_for(module.ModuleType)) {
    case TestWindow::Digital:
        run_window<DigitalTestDialog>(opener, module);
        break;
    case TestWindow::AnalogInput:
        run_window<AnalogInputDialog>(opener, module);
        break;
    case TestWindow::AnalogOutput:
        run_window<AnalogOutputDialog>(opener, module);
        break;
    case TestWindow::Counter:
        run_window<CounterTestDialog>(opener, module);
        break;
    case TestWindow::TypeProblem:
        opener.message_box(kTypeProblem);
        break;
    case TestWindow::None:
        break;
    }
}

} // namespace vx40::config
