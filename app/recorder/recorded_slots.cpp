/*
 * Turns the identification of a card into what can be recorded from it. family_of() sorts a module
 * by its abilities, slot_choices() applies that to the slots, and traces_of() lists the curves a
 * module yields. The order of those curves is a contract with Recording::keep(), which fills
 * buffers by position. CounterRate keeps the previous count and time to derive a rate.
 */
#include "recorded_slots.h"

#include "cli/slot_module.h"

namespace vx40::config {

std::optional<TraceFamily> family_of(const tool::SlotModule &module)
{
    // The order of the tests decides for a module with several abilities: input lines win over
    // analog inputs, and those over a counter.
    const tool::ModuleAbilities abilities = tool::abilities_of(module);
    if (abilities.input_lines > 0)
        return TraceFamily::Digital;
    if (abilities.inputs != nullptr)
        return TraceFamily::Analog;
    if (abilities.counter)
        return TraceFamily::Counter;
    return std::nullopt;
}

std::vector<SlotChoice> slot_choices(const ModuleInfo &info, uint8_t card)
{
    std::vector<SlotChoice> choices;
    for (uint8_t slot = 1; slot <= 8; ++slot) {
        tool::SlotModule module = tool::slot_module(info, card, slot);
        const auto family = family_of(module);
        choices.push_back({std::move(module), family});
    }
    return choices;
}

QChar slot_letter(uint8_t slot) { return QChar(u'A' + (slot - 1)); }

QString choice_label(const SlotChoice &choice)
{
    const tool::SlotModule &module = choice.module;
    QString label = QStringLiteral("%1  %2 : %3")
                        .arg(slot_letter(module.slot))
                        .arg(QString::fromStdString(module.model), QString::fromStdString(module.description));
    if (!choice.family && module.module_type != VX40_TYPE_EMPTY)
        label += QStringLiteral(" (rien à lire)");
    return label;
}

std::vector<TraceInfo> traces_of(const tool::SlotModule &module, std::size_t module_index)
{
    std::vector<TraceInfo> traces;
    const QChar letter = slot_letter(module.slot);
    const tool::ModuleAbilities abilities = tool::abilities_of(module);
    // A module with no family takes the digital case, where input_lines is 0, so the loop adds
    // nothing and the result is empty.
    switch (family_of(module).value_or(TraceFamily::Digital)) {
    case TraceFamily::Digital:
        for (int line = 1; line <= abilities.input_lines; ++line)
            traces.push_back({QStringLiteral("%1 E%2").arg(letter).arg(line), TraceFamily::Digital, {}, module_index});
        break;
    case TraceFamily::Analog: {
        const QString unit = QString::fromUtf8(tool::unit_symbol(abilities.inputs->unit));
        for (int channel = 1; channel <= tool::kAnalogInputs; ++channel)
            traces.push_back({QStringLiteral("%1 E%2").arg(letter).arg(channel), TraceFamily::Analog, unit, module_index,
                              abilities.inputs->low, abilities.inputs->high});
        break;
    }
    case TraceFamily::Counter:
        // The value comes before the rate, the order in which keep() fills the two buffers.
        traces.push_back({QStringLiteral("%1 valeur").arg(letter), TraceFamily::Counter, {}, module_index});
        traces.push_back({QStringLiteral("%1 débit").arg(letter), TraceFamily::Counter, QStringLiteral("/s"), module_index});
        break;
    }
    return traces;
}

std::optional<double> CounterRate::next(double time_ms, uint32_t value)
{
    std::optional<double> rate;
    if (last_time_ms_ && time_ms > *last_time_ms_) {
        // The difference modulo 2^32, read as signed: a count that wrapped
        // past 0xFFFFFFFF (or below 0 when counting down) stays small.
        const auto change = static_cast<int32_t>(value - last_value_);
        // For 0xFFFFFFFE at 1000 ms and then 3 at 1500 ms, the change is 5 and the rate 5 / 0.5 =
        // 10 per second. A change of 2^31 or more would read as negative.
        rate = change / ((time_ms - *last_time_ms_) / 1000.0);
    }
    // A reading at the same or an earlier time leaves the base untouched, so the next rate spans
    // the whole interval since the stored one.
    if (!last_time_ms_ || time_ms > *last_time_ms_) {
        last_time_ms_ = time_ms;
        last_value_ = value;
    }
    return rate;
}

} // namespace vx40::config
