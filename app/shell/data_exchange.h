// Data exchange between a window's members and its controls, in either
// direction. Reading back stops at the first text that is not the member's
// number; the window then shows the validation message.
#pragma once

#include <QString>

#include <concepts>
#include <cstdint>
#include <limits>

namespace vx40::config {

class Dialog;

class DataExchange {
public:
    DataExchange(Dialog &window, bool saving) : window_(window), saving_(saving) {}

    bool failed() const { return failed_id_ != 0; }
    int failed_control() const { return failed_id_; }
    const char *failure_message() const { return failure_message_; }

    void text(int id, QString &value);
    void check(int id, bool &value);
    // Doubles are shown with up to 15 significant digits in general notation.
    void number(int id, double &value);

    template <std::integral T> void number(int id, T &value)
    {
        if (failed())
            return;
        if (!saving_) {
            put(id, QString::number(value));
            return;
        }
        bool ok = false;
        const QString typed = get(id).trimmed();
        if constexpr (std::is_signed_v<T>) {
            const qlonglong parsed = typed.toLongLong(&ok);
            ok = ok && parsed >= std::numeric_limits<T>::min() && parsed <= std::numeric_limits<T>::max();
            if (ok)
                value = static_cast<T>(parsed);
        } else {
            const qulonglong parsed = typed.toULongLong(&ok);
            ok = ok && !typed.startsWith(QLatin1Char('-')) && parsed <= std::numeric_limits<T>::max();
            if (ok)
                value = static_cast<T>(parsed);
        }
        if (!ok)
            fail(id, std::is_signed_v<T> ? integer_message() : unsigned_message());
    }

private:
    QString get(int id) const;
    void put(int id, const QString &text);
    void fail(int id, const char *message);
    static const char *integer_message();
    static const char *unsigned_message();

    Dialog &window_;
    bool saving_;
    int failed_id_ = 0;
    const char *failure_message_ = nullptr;
};

} // namespace vx40::config
