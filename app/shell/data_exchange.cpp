/*
 * Moves one value at a time between a member and its control, in the direction set at
 * construction. The first failure is kept and turns the later calls into no-ops, so the message
 * and the control reported belong together.
 */
#include "data_exchange.h"

#include "dialog.h"
#include "strings.h"

namespace vx40::config {

QString DataExchange::get(int id) const { return window_.control_text(id); }

void DataExchange::put(int id, const QString &text) { window_.set_control_text(id, text); }

void DataExchange::fail(int id, const char *message)
{
    // Zero means no failure, so an exchanged control needs a nonzero id.
    failed_id_ = id;
    failure_message_ = message;
}

const char *DataExchange::integer_message() { return kEnterInteger; }
const char *DataExchange::unsigned_message() { return kEnterUnsigned; }

void DataExchange::text(int id, QString &value)
{
    if (failed())
        return;
    if (saving_)
        value = get(id);
    else
        put(id, value);
}

void DataExchange::check(int id, bool &value)
{
    if (failed())
        return;
    if (saving_)
        value = window_.is_checked(id);
    else
        window_.set_checked(id, value);
}

void DataExchange::number(int id, double &value)
{
    if (failed())
        return;
    if (!saving_) {
        put(id, QString::number(value, 'g', 15));
        return;
    }
    bool ok = false;
    const double parsed = get(id).trimmed().toDouble(&ok);
    // On bad text the member keeps its former value.
    if (ok)
        value = parsed;
    else
        fail(id, kEnterNumber);
}

} // namespace vx40::config
