"""The polling thread from Python: the iterator, the callback, stopping."""

import threading
import time

import pytest

import vx40


def test_records_come_in_order_one_per_period(simulated):
    _, rack = simulated("ML11-16-24;MQ31")
    records = []
    started = time.monotonic()
    for record in rack.card(2).poll(period_ms=20):
        records.append(record)
        if len(records) == 10:
            break
    elapsed = time.monotonic() - started
    assert [r.index for r in records] == list(range(1, 11))
    assert all(r.card == 2 and r.data == bytes([2, 1, 0, 0, 0, 0, 0, 0]) for r in records)
    assert all(a.time <= b.time for a, b in zip(records, records[1:]))
    assert 0.15 <= elapsed < 5.0  # ten periods of 20 ms, generously


def test_a_loop_that_ends_stops_the_thread(simulated):
    _, rack = simulated("ML11-16-24")
    card = rack.card(1)
    for _ in card.poll(5):
        break
    # The card has one polling thread: a new one starts only if the first stopped.
    handle = card.on_poll(5, lambda record: None)
    handle.stop()
    with card.poll(5) as records:
        next(records)
    card.on_poll(5, lambda record: None).stop()


def test_records_wait_while_the_loop_body_runs(simulated):
    _, rack = simulated("ML11-16-24")
    records = rack.card(1).poll(2)
    time.sleep(0.1)
    first = [next(records) for _ in range(5)]
    records.close()
    assert [r.index for r in first] == [1, 2, 3, 4, 5]
    rest = list(records)  # what came before the close, then the end
    assert [r.index for r in first + rest] == list(range(1, records.handle.count + 1))


def test_callback_counts_and_no_call_after_stop(simulated):
    _, rack = simulated("ML11-16-24")
    calls = []
    handle = rack.card(1).on_poll(10, lambda record: calls.append(threading.get_ident()))
    time.sleep(0.5)
    handle.stop()
    seen = len(calls)
    time.sleep(0.1)
    assert len(calls) == seen == handle.count
    assert 10 <= seen <= 60  # 50 periods, generously
    assert threading.get_ident() not in calls  # the callback runs on the polling thread
    assert not handle.running
    handle.stop()  # again: nothing


def test_callback_may_use_the_card_and_stop_itself(simulated):
    simulation, rack = simulated("ML11-16-24")
    simulation.hold_inputs(1, "A", 0x00F0)
    card = rack.card(1)
    readings = []
    done = threading.Event()

    def on_record(record):
        readings.append(card.slot("A").read())
        if record.index == 3:
            handle.stop()
            done.set()

    handle = card.on_poll(5, on_record)
    for _ in range(200):  # the main thread uses the card meanwhile
        assert card.slot("A").read() == 0x00F0
    assert done.wait(5)
    time.sleep(0.05)
    assert readings == [0x00F0] * 3
    # A thread stopped from its own callback is released before the next start.
    again = card.on_poll(5, lambda record: None)
    again.stop()


def test_a_thread_stopped_from_another_cards_callback_starts_again(simulated):
    _, rack = simulated("ML11-16-24;ML11-16-24")
    first = rack.card(1).on_poll(5, lambda record: None)
    stopped = threading.Event()

    def stop_the_first(record):
        first.stop()
        stopped.set()

    second = rack.card(2).on_poll(5, stop_the_first)
    assert stopped.wait(5)
    second.stop()
    calls = first.count
    time.sleep(0.05)
    assert first.count == calls
    again = rack.card(1).on_poll(5, lambda record: None)  # the first thread was released
    again.stop()


def test_callback_exceptions_are_printed_and_the_thread_goes_on(simulated, capfd):
    _, rack = simulated("ML11-16-24")
    calls = []

    def failing(record):
        calls.append(record.index)
        raise ZeroDivisionError("from the callback")

    handle = rack.card(1).on_poll(5, failing)
    deadline = time.monotonic() + 5
    while len(calls) < 3 and time.monotonic() < deadline:
        time.sleep(0.01)
    handle.stop()
    assert len(calls) >= 3
    assert "ZeroDivisionError: from the callback" in capfd.readouterr().err


def test_one_thread_per_card_and_closing_the_card_ends_the_iteration(simulated):
    _, rack = simulated("ML11-16-24;ML11-16-24")
    records = rack.card(1).poll(5)
    with pytest.raises(vx40.Vx40Error, match="ERR_TIMER_RUNNING"):
        rack.card(1).on_poll(5, print)
    other = rack.card(2).on_poll(5, lambda record: None)  # another card: its own thread
    next(records)
    rack.card(1).close()
    assert not records.handle.running
    assert [r.index for r in records] == list(range(2, records.handle.count + 1))
    other.stop()
    with pytest.raises(vx40.NoCardError):
        rack.card(1).poll(5)


@pytest.mark.parametrize("period,error", [(0, ValueError), (1 << 32, ValueError),
                                          (1.5, TypeError)])
def test_bad_periods(simulated, period, error):
    _, rack = simulated("ML11-16-24")
    with pytest.raises(error):
        rack.card(1).poll(period)
    with pytest.raises(TypeError):
        rack.card(1).on_poll(5, "not callable")
    rack.card(1).on_poll(5, lambda record: None).stop()  # nothing left running


def test_no_callback_after_the_rack_closes(simulated):
    _, rack = simulated("ML11-16-24;ML11-16-24")
    calls = []
    handles = [card.on_poll(2, lambda record: calls.append(record.card)) for card in rack.cards]
    time.sleep(0.05)
    rack.close()
    seen = len(calls)
    time.sleep(0.05)
    assert len(calls) == seen and set(calls) == {1, 2}
    assert not any(handle.running for handle in handles)
