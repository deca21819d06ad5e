// vx40 watch CARD SLOT, or CARD:SLOT...: timestamped readings of one or more
// slots at a fixed rate until interrupted, the count or the duration is
// reached; with --reconnect it waits for a card that went away.
#include <algorithm>
#include <chrono>
#include <cctype>

#include "failures.h"
#include "module_io.h"
#include "numbers.h"
#include "operands.h"
#include "readings.h"
#include "scan_table.h"
#include "session.h"
#include "vx40_support/text.h"
#include "verbs.h"

namespace vx40::tool {

namespace {

using Clock = std::chrono::steady_clock;

// Used when --interval is absent: two scans a second.
constexpr int kDefaultIntervalMs = 500;
constexpr uint64_t kMaxIntervalMs = 3'600'000;
constexpr uint64_t kMaxCount = 1'000'000'000;
// 366 days, or 31,622,400,000 ms.
constexpr uint64_t kMaxDurationMs = 366ull * 24 * 3'600'000;
constexpr auto kReconnectPeriod = std::chrono::seconds(1);

// An absent option gives the fallback unchecked, so a fallback of 0 can carry a meaning that a
// typed 0 cannot: watch_verb uses it for a count without end.
uint64_t positive_option(const std::optional<std::string> &text, const char *name, uint64_t max,
                         uint64_t fallback)
{
    if (!text)
        return fallback;
    const auto value = parse_unsigned(*text, max);
    if (!value || *value == 0)
        throw UsageError(std::string("--") + name + " takes a number from 1 to " +
                         std::to_string(max) + ", not '" + *text + "'");
    return *value;
}

// "90", "90s", "15m", "2h", "500ms": a bare number counts seconds.
std::optional<std::chrono::milliseconds> parse_duration(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    std::string_view digits = *text;
    uint64_t scale = 1000;
    for (const auto &[suffix, factor] : {std::pair<std::string_view, uint64_t>{"ms", 1},
                                         {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}}) {
        // A suffix counts when a digit stands right before it, and the size test keeps that index
        // inside the text. For "15m" this leaves 15 with a scale of 60,000; the s of "500ms"
        // follows an m and cannot pass for seconds.
        if (digits.size() > suffix.size() && digits.ends_with(suffix) &&
            std::isdigit(static_cast<unsigned char>(digits[digits.size() - suffix.size() - 1]))) {
            digits.remove_suffix(suffix.size());
            scale = factor;
            break;
        }
    }
    // Dividing the limit by the scale keeps the product below from passing 366 days: hours go up
    // to 8784, bare seconds up to 31,622,400.
    const auto value = parse_unsigned(digits, kMaxDurationMs / scale);
    if (!value || *value == 0)
        throw UsageError("--duration takes a time such as 90s, 15m, 2h or 500ms, not '" + *text +
                         "'");
    return std::chrono::milliseconds(*value * scale);
}

// A slot to watch as the command line names it.
struct Target {
    CardChoice card;
    uint8_t slot;
};

// A card of the watch: how it was chosen, its number now, where it sits, what
// its identification said, and its slots among the targets.
struct WatchedCard {
    CardChoice choice;
    // 0 stands for not found; find_cards sets the number anew at each search.
    uint8_t number = 0;
    std::string location;
    // The answer of identify at the start of the watch. reconnect compares with it and leaves it
    // as it is.
    ModuleInfo info{};
    // Indexes into the target list, which serve for modules_ and for the readings of a scan as
    // well.
    std::vector<std::size_t> targets;
};

// Compares the choices as the command line gave them, not the numbers found later, so the result
// does not change when a card is renumbered.
bool same_choice(const CardChoice &a, const CardChoice &b)
{
    return a.number == b.number && a.location == b.location;
}

// The single-slot form "CARD SLOT" (legacy), "CARD:SLOT..." or, after --card,
// "SLOT...".
std::vector<Target> parse_targets(const Command &command, bool &legacy)
{
    const auto &operands = command.operands;
    legacy = false;
    std::vector<Target> targets;
    if (command.card) {
        const CardChoice card = parse_card_choice(*command.card);
        for (const std::string &slot : operands)
            targets.push_back({card, parse_slot(slot)});
        // A single slot after --card counts as the single-slot form too.
        legacy = targets.size() == 1;
    } else if (operands.size() == 2 && operands[1].find(':') == std::string::npos &&
               operands[0].find(':') == std::string::npos) {
        targets.push_back({parse_card_choice(operands[0]), parse_slot(operands[1])});
        legacy = true;
    } else {
        for (const std::string &operand : operands) {
            // The last colon parts card and slot because a location may hold colons itself:
            // sim:2:C gives sim:2 and C. A colon in first place, as in :A, leaves no card and is
            // refused.
            const auto colon = operand.rfind(':');
            if (colon == std::string::npos || colon == 0)
                throw UsageError("'" + operand + "' is no CARD:SLOT such as 1:A or sim:2:C");
            targets.push_back({parse_card_choice(operand.substr(0, colon)),
                               parse_slot(operand.substr(colon + 1))});
        }
    }
    if (targets.empty())
        throw UsageError("watch needs CARD and SLOT, or CARD:SLOT...");
    for (std::size_t i = 0; i < targets.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (same_choice(targets[i].card, targets[j].card) && targets[i].slot == targets[j].slot)
                throw UsageError(printf_string("slot %c of that card is named twice",
                                               slot_letter(targets[i].slot)));
    return targets;
}

// Groups the targets by card in order of first mention, so that scan can read the slots of a card
// in one call: 1:A 2:B 1:C gives card 1 with targets 0 and 2, and card 2 with target 1.
std::vector<WatchedCard> cards_of(const std::vector<Target> &targets)
{
    std::vector<WatchedCard> cards;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto found = std::ranges::find_if(
            cards, [&](const WatchedCard &card) { return same_choice(card.choice, targets[i].card); });
        if (found == cards.end()) {
            cards.push_back({targets[i].card, 0, {}, {}, {}});
            // push_back may move the elements and invalidate the iterator, so it is taken again.
            found = cards.end() - 1;
        }
        found->targets.push_back(i);
    }
    return cards;
}

// Opens the cards and finds each watched one; false when one is missing
// (`missing` then names it).
bool find_cards(Session &session, std::vector<WatchedCard> &cards, std::string &missing)
{
    const uint8_t count = session.open_cards();
    for (WatchedCard &card : cards) {
        // A card once found is looked for where it sat, if the driver tells.
        const std::string &where = card.location.empty() ? card.choice.location : card.location;
        // Without a location the chosen number stands as long as that many cards were opened: card
        // 3 with a count of 2 becomes 0, not found.
        card.number = where.empty() ? (card.choice.number <= count ? card.choice.number : 0)
                                    : session.card_at(where, count);
        if (card.number == 0) {
            missing = where.empty() ? printf_string("card %u", unsigned{card.choice.number})
                                    : "no card at " + where;
            return false;
        }
        // Stored at the first find and then kept, so that a later search follows the place even if
        // the card numbers have shifted.
        if (card.location.empty())
            card.location = session.location(card.number);
    }
    return true;
}

// Decides for reconnect whether the watch may go on. At most eight entries are compared, whatever
// the module count says.
bool same_modules(const ModuleInfo &a, const ModuleInfo &b)
{
    if (a.ModuleCount != b.ModuleCount)
        return false;
    for (int i = 0; i < a.ModuleCount && i < 8; ++i)
        if (a.ModuleType[i] != b.ModuleType[i] || a.ChannelCode[i] != b.ChannelCode[i] ||
            a.RangeCode[i] != b.RangeCode[i])
            return false;
    return true;
}

// Keeps one Session for the whole watch, with the cards and modules its steps share. run finds the
// cards, fills modules_ and repeats scan; when a card is lost and --reconnect is set, reconnect
// searches for the cards and calls renumber before the loop goes on. Command and environment are
// held by reference and must outlive the object.
class Watch {
public:
    Watch(const Command &command, Environment &environment)
        : command_(command), environment_(environment), session_(command, environment)
    {
    }

    int run(const std::vector<Target> &targets, bool legacy, Clock::duration interval,
            uint64_t count, std::optional<std::chrono::milliseconds> duration);

private:
    std::vector<Reading> scan();
    // Waits for the cards to come back; the exit code when the watch ends
    // instead.
    std::optional<int> reconnect(const CallFailure &failure, Clock::time_point end);
    void renumber();

    const Command &command_;
    Environment &environment_;
    Session session_;
    std::vector<WatchedCard> cards_;
    std::vector<SlotModule> modules_;
    // Set by run before the first scan, as reconnect measures elapsed time from it.
    Clock::time_point start_;
};

// Reads card by card but returns the readings in target order: with 1:A 2:B 1:C the two results of
// card 1 go to places 0 and 2. A failure on one card drops the readings already taken from the
// others.
std::vector<Reading> Watch::scan()
{
    std::vector<Reading> readings(modules_.size());
    for (const WatchedCard &card : cards_) {
        std::vector<SlotModule> of_card;
        for (const std::size_t i : card.targets)
            of_card.push_back(modules_[i]);
        const std::vector<Reading> taken = read_card(of_card);
        for (std::size_t k = 0; k < card.targets.size(); ++k)
            readings[card.targets[k]] = taken[k];
    }
    return readings;
}

// Rebuilds modules_ from the card numbers that find_cards has just set. The slots come from the
// old entries, so modules_ must already be filled.
void Watch::renumber()
{
    for (const WatchedCard &card : cards_)
        for (const std::size_t i : card.targets)
            modules_[i] = slot_module(card.info, card.number, modules_[i].slot);
}

// Tries once a second until all watched cards are found with their former modules, not just the
// one that failed, because close_all has closed the others too.
std::optional<int> Watch::reconnect(const CallFailure &failure, Clock::time_point end)
{
    std::ostream &err = environment_.err;
    const auto gone = std::ranges::find_if(
        cards_, [&](const WatchedCard &card) { return card.number == failure.module.card; });
    // Put together before the search, since find_cards overwrites the numbers; the later message
    // thus names the card as the first one did.
    const std::string name = printf_string("card %u", unsigned{failure.module.card}) +
                             (gone != cards_.end() && !gone->location.empty()
                                  ? " (" + gone->location + ")"
                                  : "");
    err << "vx40: " << session_.explain(failure) << "; trying " << name
        << " again every second" << std::endl;
    session_.close_all();
    auto next_try = Clock::now();
    for (;;) {
        next_try += kReconnectPeriod;
        // Reaching the end of the duration or being interrupted while waiting is an ordinary end
        // of the watch, hence success.
        if (next_try >= end || !environment_.wait_until(next_try))
            return kExitSuccess;
        session_.simulate_outage(Clock::now() - start_);
        std::string missing;
        try {
            if (!find_cards(session_, cards_, missing)) {
                // The cards that are present have been opened by now; closing them lets the next
                // try start afresh.
                session_.close_all();
                continue;
            }
            for (WatchedCard &card : cards_) {
                const ModuleInfo info = session_.identify(card.number);
                // Other modules would put different quantities under the same header, so the watch
                // ends instead of going on.
                if (!same_modules(info, card.info)) {
                    err << "vx40: " << session_.card_name(card.number)
                        << " is back with other modules; the watch ends" << std::endl;
                    return kExitRefused;
                }
            }
        } catch (const RefusedError &) {
            session_.close_all(); // not back yet
            continue;
        }
        // Comes after the checks on all cards; until here modules_ still carries the old numbers.
        renumber();
        session_.forget_failures();
        err << "vx40: " << name << " is back" << std::endl;
        return std::nullopt;
    }
}

int Watch::run(const std::vector<Target> &targets, bool legacy, Clock::duration interval,
               uint64_t count, std::optional<std::chrono::milliseconds> duration)
{
    cards_ = cards_of(targets);
    std::string missing;
    if (!find_cards(session_, cards_, missing))
        throw RefusedError(missing + " not found");
    modules_.resize(targets.size());
    for (WatchedCard &card : cards_)
        card.info = session_.identify(card.number);
    // A slot without readable inputs is refused here, before a header or row goes out.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const auto card = std::ranges::find_if(cards_, [&](const WatchedCard &watched) {
            return same_choice(watched.choice, targets[i].card);
        });
        modules_[i] = slot_module(card->info, card->number, targets[i].slot);
        if (!abilities_of(modules_[i]).readable())
            refuse_module(modules_[i], "inputs to read");
    }

    const RowFormat format = command_.json  ? RowFormat::Json
                             : command_.csv ? RowFormat::Csv
                                            : RowFormat::Text;
    ScanTable table(modules_, format, legacy, digits_option(command_));
    std::ostream &out = environment_.out;
    if (const std::string header = table.header(); !header.empty())
        out << header << "\n";

    // Every scan is due at a whole multiple of the interval from the start,
    // so that the rate does not drift; a scan that ran late is skipped.
    const Clock::time_point start = start_ = Clock::now();
    // Without a duration the end is the largest time point, so the comparisons with it do not stop
    // the watch.
    const Clock::time_point end = duration ? start + *duration : Clock::time_point::max();
    Clock::time_point due = start;
    for (uint64_t taken = 0;;) {
        session_.simulate_outage(Clock::now() - start);
        // Taken before the scan, so that a row, or the gap in its place, carries the time at which
        // the scan began.
        const auto time = environment_.now();
        try {
            session_.forget_failures();
            // A failing scan throws before its row is written. The flush lets a reader at the
            // other end of a pipe see each row at once.
            out << table.row(time, scan()) << std::endl;
        } catch (const CallFailure &failure) {
            // Only a lost card is worth waiting for; other failures end the watch even with
            // --reconnect.
            if (!command_.reconnect || !session_.card_lost(failure))
                throw RefusedError(session_.explain(failure));
            out << table.gap(time) << std::endl;
            if (const auto exit_code = reconnect(failure, end))
                return *exit_code;
            table.renumber(modules_);
        }
        // A scan that ended in a gap counts as well. With a count of 0 the comparison does not
        // hold, because taken is already 1 at the first test.
        if (!out || ++taken == count)
            break; // the reader went away, or enough readings
        due += interval;
        // Rounds the delay up to whole intervals. With 500 ms, a scan due at 1000 and a clock at
        // 2200 the delay is 1200, which makes three intervals, and the next scan is due at 2500.
        if (const auto now = Clock::now(); due < now)
            due += (now - due + interval - Clock::duration(1)) / interval * interval;
        // A scan due exactly at the end is not taken: 2 s at 500 ms gives scans at 0, 500, 1000
        // and 1500.
        if (due >= end || !environment_.wait_until(due))
            break;
    }
    return kExitSuccess;
}

} // namespace

int watch_verb(const Command &command, Environment &environment)
{
    bool legacy = false;
    const std::vector<Target> targets = parse_targets(command, legacy);
    const auto interval = std::chrono::milliseconds(
        positive_option(command.interval, "interval", kMaxIntervalMs, kDefaultIntervalMs));
    const uint64_t count = positive_option(command.count, "count", kMaxCount, 0); // 0: no end
    const auto duration = parse_duration(command.duration);
    // The result is not kept, as run asks for it again; calling it here puts the option's check
    // ahead of the Session.
    digits_option(command);
    Watch watch(command, environment);
    return watch.run(targets, legacy, interval, count, duration);
}

} // namespace vx40::tool
