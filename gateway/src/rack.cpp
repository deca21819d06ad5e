/*
 * Keeps the cards in service under fixed unit numbers while the library may number them anew.
 * start opens the cards and gives each a worker, and view and write pass a request to the worker
 * of its unit. A supervisor thread wakes on a lost card or every 10 ms, runs the watchdog and,
 * when a worker is lost, opens all the cards again and matches them to the units. The library lock
 * keeps workers off the library during that reopening, while the rack's own mutex guards only the
 * supervisor's flags.
 */
#include "rack.h"

#include "vx40_support/text.h"
#include "vx40.h"
#include "error_text.h"

namespace vx40::gateway {

namespace {

using Clock = std::chrono::steady_clock;

std::string library_problem(const char *what)
{
    return std::string(what) + ": " + tool::describe_error(VX40_errors());
}

// On failure the layout is left as it was.
bool identify(uint8_t card, CardLayout &layout)
{
    ModuleInfo info{};
    if (!VX40_GetInfosModule(card, 0, &info))
        return false;
    layout = layout_of(info);
    return true;
}

} // namespace

// Card number 0 can mean "none" because the library's numbers start at 1. With no card found,
// every entry stays 0.
std::vector<uint8_t> match_units(const std::vector<CardLayout> &found,
                                 const std::vector<CardLayout> &known,
                                 const std::vector<bool> &alive)
{
    std::vector<uint8_t> cards(known.size(), 0);
    if (found.size() == known.size()) {
        for (std::size_t u = 0; u < known.size(); ++u)
            cards[u] = static_cast<uint8_t>(u + 1);
        return cards;
    }
    std::size_t answering = 0;
    for (bool a : alive)
        answering += a;
    // With units 1 and 3 answering and two cards found, the result is 1, 0, 2.
    if (found.size() == answering) {
        uint8_t next = 1;
        for (std::size_t u = 0; u < known.size(); ++u)
            if (alive[u])
                cards[u] = next++;
        return cards;
    }
    std::size_t j = 0;
    for (std::size_t u = 0; u < known.size() && j < found.size(); ++u) {
        // Leave a unit out only while enough units remain for the cards.
        const bool must_take = known.size() - u == found.size() - j;
        // Known layouts A, B, C, all answering, and found B, C: A differs from B and three units
        // remain for two cards, so unit 1 is left out. Then two remain for two, so both are taken
        // and the result is 0, 1, 2. A forced unit gets its card even if the layout differs.
        if (must_take || known[u] == found[j]) {
            cards[u] = static_cast<uint8_t>(j + 1);
            ++j;
        }
    }
    return cards;
}

Rack::Rack(const RackSettings &settings, Log &log) : settings_(settings), log_(log) {}

// The order matters: the supervisor uses the workers, so it is joined before they are destroyed,
// and the cards are closed only after the workers are gone. The join is skipped when start failed
// before making the thread.
Rack::~Rack()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (supervisor_.joinable())
        supervisor_.join();
    workers_.clear();
    VX40_CloseAll();
}

bool Rack::start(std::string &problem)
{
    uint8_t count = 0;
    if (!VX40_OpenDevices(&count)) {
        problem = library_problem("opening the cards");
        return false;
    }
    for (uint8_t card = 1; card <= count; ++card) {
        // A worker is added even for a card that cannot be identified, so index u always belongs
        // to unit u + 1.
        workers_.push_back(std::make_unique<CardWorker>(card, library_, io_, settings_.scan_period,
                                                        log_, [this] { card_lost(); }));
        CardLayout layout;
        if (identify(card, layout)) {
            workers_.back()->revive(card, layout);
            log_.line(tool::printf_string("card %u: %u modules", unsigned{card},
                                          unsigned{layout.module_count}));
        } else {
            workers_.back()->lose(library_problem("identification"));
            card_lost();
        }
    }
    // Clients are served once every card is at rest and scanned.
    for (const auto &worker : workers_)
        worker->wait_revived();
    // Started last, once the workers are complete. The list does not change again until the
    // destructor has joined this thread, so the supervisor walks it without a lock.
    supervisor_ = std::thread([this] { supervise(); });
    return true;
}

CardView Rack::view(uint8_t unit) const
{
    if (unit < 1 || unit > workers_.size())
        return {CardState::NoCard, nullptr};
    return workers_[unit - 1]->view();
}

bool Rack::write(uint8_t unit, const WriteBatch &batch)
{
    if (unit < 1 || unit > workers_.size())
        return false;
    if (!workers_[unit - 1]->write(batch))
        return false;
    // The time is stored before the flag is set, so a supervisor that sees the watchdog armed does
    // not compare with the initial 0. A write the worker refuses does neither.
    last_write_ = Clock::now().time_since_epoch().count();
    watchdog_armed_ = true;
    return true;
}

void Rack::card_lost()
{
    {
        const std::lock_guard lock(mutex_);
        lost_reported_ = true;
    }
    wake_.notify_all();
}

void Rack::supervise()
{
    // Set one interval back so that the first lost card is not made to wait.
    auto last_reopen = Clock::now() - settings_.reopen_interval;
    constexpr auto kTick = std::chrono::milliseconds(10);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The timeout keeps the watchdog checked when nobody notifies. A spurious wake does no
        // harm, as all conditions are looked at again.
        wake_.wait_for(lock, kTick);
        if (stopping_)
            break;
        lost_reported_ = false;
        // Released for the slow work, so that card_lost and the destructor need not wait for a
        // reopening to end.
        lock.unlock();
        const auto now = Clock::now();
        watchdog_check(now);
        bool any_lost = false;
        for (const auto &worker : workers_)
            any_lost = any_lost || worker->lost();
        // Limits the attempts: with the default interval, a card that stays away causes a
        // reopening at most every 500 ms.
        if (any_lost && now - last_reopen >= settings_.reopen_interval) {
            last_reopen = now;
            reopen();
        }
        lock.lock();
    }
}

// Armed only by an accepted write, so outputs nobody has written since the last expiry are not put
// to rest again.
void Rack::watchdog_check(Clock::time_point now)
{
    if (settings_.watchdog.count() == 0 || !watchdog_armed_)
        return;
    const Clock::time_point last{Clock::duration{last_write_.load()}};
    if (now - last < settings_.watchdog)
        return;
    // Disarmed here, so the line is logged once and not at every tick.
    watchdog_armed_ = false;
    log_.line(tool::printf_string("watchdog: no write for %lld ms, outputs at rest",
                                  static_cast<long long>(settings_.watchdog.count())));
    for (const auto &worker : workers_)
        worker->rest();
}

// Probes the cards again and hands each unit its new card number, a new layout or the news that
// its card is gone.
void Rack::reopen()
{
    // Waits for the operations in progress and keeps new ones out until every unit has its new
    // number.
    const std::unique_lock library(library_);
    std::vector<CardLayout> known;
    std::vector<bool> alive;
    // Taken before the cards are opened, as match_units compares the state before with what is
    // found.
    for (const auto &worker : workers_) {
        known.push_back(worker->layout());
        alive.push_back(!worker->lost());
    }
    // The probing gives every handle back and numbers the cards anew.
    uint8_t count = 0;
    std::vector<CardLayout> found;
    // If the opening fails, `found` stays empty and the units that were answering are marked lost
    // below.
    if (VX40_OpenDevices(&count)) {
        for (uint8_t card = 1; card <= count; ++card) {
            CardLayout layout;
            // found[i] must be card i + 1; skipping one card would shift all that follow.
            if (!identify(card, layout))
                break; // the cards after it cannot be placed
            found.push_back(layout);
        }
    }
    const std::vector<uint8_t> cards = match_units(found, known, alive);
    for (std::size_t u = 0; u < workers_.size(); ++u) {
        CardWorker &worker = *workers_[u];
        const uint8_t card = cards[u];
        // A unit already lost stays so, and the supervisor tries again after the interval.
        if (card == 0) {
            if (alive[u])
                worker.lose("not found when the cards were opened again");
            continue;
        }
        // A unit that was answering and has the same layout only changes its number; one that was
        // lost or has other modules is revived.
        if (alive[u] && found[card - 1] == known[u]) {
            worker.renumber(card);
            continue;
        }
        worker.revive(card, found[card - 1]);
        log_.line(tool::printf_string("card %u back (%u modules)", unsigned{worker.unit()},
                                      unsigned{found[card - 1].module_count}));
    }
}

} // namespace vx40::gateway
