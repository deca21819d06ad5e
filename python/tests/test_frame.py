"""Frame mode: records queued by slot, one transfer pair when the block ends."""

import pytest

import vx40


def test_outputs_and_requests_travel_together(every_model):
    simulation, rack = every_model
    simulation.hold_inputs(1, "A", 0x1234)
    simulation.hold_inputs(1, "B", 0x81)
    simulation.hold_inputs(1, "F", 0xFFFF)
    card = rack.card(1)
    with card.frame() as frame:
        frame.write("C", 0xA5F0)
        frame.write(card.slot("E"), 0x0F)
        frame.write(7, 0xFF)
        a = frame.request("A")
        b = frame.request("B")
        f = frame.request("F")
        assert not a.done and simulation.output_word(1, "C") == 0  # nothing sent yet
    assert (a.value, b.value, f.value) == (0x1234, 0x81, 0xFFFF)  # as read() gives them
    assert card.slot("A").read() == a.value
    assert [simulation.output_word(1, s) for s in "CEG"] == [0xA5F0, 0x0F, 0xFF]


@pytest.mark.parametrize("slot,channels,values", [
    ("A", (1, 2), [-10.0, 0.0024420024420024333]),
    ("A", (3, 8), [10.0, 10.0]),
    ("B", (2, 3), [2.5006105006105006, 5.0]),
    ("D", (1, 3), [4.0, 19.99609375]),
])
def test_analog_requests_give_two_channels(every_model, slot, channels, values):
    simulation, rack = every_model
    codes = [0, 2048, 4095, 1, 2, 3, 4, 4095]
    simulation.hold_analog_inputs(2, slot, codes)
    with rack.card(2).frame() as frame:
        request = frame.request(slot, channels=channels)
    assert request.codes == [codes[channels[0] - 1], codes[channels[1] - 1]]
    assert request.value == values


def test_analog_writes_by_channel(every_model):
    simulation, rack = every_model
    card = rack.card(2)
    with card.frame() as frame:
        frame.write("F", [5.0, 0.0, -2.5, 10.0])          # two records
        frame.write_codes("E", [4095, 2048, 0, 1])
        frame.write_codes("G", [2048], channels=[3])      # one channel: one record
        assert len(frame) == 5
    assert simulation.analog_outputs(2, "F") == [3071, 2048, 1536, 4095]
    assert simulation.analog_outputs(2, "E") == [4095, 2048, 0, 1]
    assert simulation.analog_outputs(2, "G") == [0, 0, 2048, 0]


def test_a_thirteenth_record_raises_and_nothing_is_sent(every_model):
    simulation, rack = every_model
    card = rack.card(1)
    with pytest.raises(vx40.Vx40Error) as raised:
        with card.frame() as frame:
            for word in range(12):
                frame.write("C", word + 1)
            frame.write("C", 0xFFFF)
    assert raised.value.name == "ERR_FRAME_FULL" and raised.value.code == 0xE0560010
    assert simulation.output_word(1, "C") == 0


def test_an_exception_in_the_block_sends_nothing(every_model):
    simulation, rack = every_model
    with pytest.raises(KeyError):
        with rack.card(1).frame() as frame:
            frame.write("C", 0x00FF)
            request = frame.request("A")
            raise KeyError("stop")
    assert simulation.output_word(1, "C") == 0
    with pytest.raises(RuntimeError, match="not been exchanged"):
        request.value
    with pytest.raises(RuntimeError, match="already exchanged"):
        frame.write("C", 1)


@pytest.mark.parametrize("queue,error", [
    (lambda f: f.write("A", 1), vx40.UnsupportedError),          # inputs only
    (lambda f: f.request("C"), vx40.UnsupportedError),           # outputs only
    (lambda f: f.write("C", 0x10000), ValueError),
    (lambda f: f.write("E", 0x100), ValueError),                 # ML13: 8 outputs
])
def test_digital_refusals(every_model, queue, error):
    with rack_frame(every_model, 1) as frame:
        with pytest.raises(error):
            queue(frame)
        assert len(frame) == 0


@pytest.mark.parametrize("queue,error", [
    (lambda f: f.request("H"), vx40.UnsupportedError),           # counters have no frame records
    (lambda f: f.write("H", 1), vx40.UnsupportedError),
    (lambda f: f.request("A", channels=(0, 1)), ValueError),
    (lambda f: f.request("A", channels=(1, 9)), ValueError),
    (lambda f: f.request("A", channels=(1,)), ValueError),
    (lambda f: f.write_codes("E", [1, 2], channels=[1, 5]), ValueError),
    (lambda f: f.write_codes("E", [1, 2, 3, 4, 5]), ValueError),
    (lambda f: f.write("E", [11.0, 0, 0, 0]), ValueError),
    (lambda f: f.write_codes("A", [0, 0, 0, 0]), vx40.UnsupportedError),
])
def test_analog_and_counter_refusals(every_model, queue, error):
    with rack_frame(every_model, 2) as frame:
        with pytest.raises(error):
            queue(frame)
        assert len(frame) == 0


def test_one_request_per_slot(every_model):
    _, rack = every_model
    with rack.card(1).frame() as frame:
        frame.request("A")
        with pytest.raises(ValueError, match="already requested"):
            frame.request("A")


def test_a_slot_of_another_card_is_refused(every_model):
    _, rack = every_model
    with rack.card(1).frame() as frame:
        with pytest.raises(ValueError, match="not on card 1"):
            frame.write(rack.card(2).slot("E"), [0, 0, 0, 0])


def test_a_failed_exchange_raises_and_leaves_the_answers_unset(every_model):
    simulation, rack = every_model
    simulation.fail_next_read(1, 5)
    frame = rack.card(1).frame()
    request = frame.request("A")
    with pytest.raises(vx40.TransferError):
        frame.send()
    assert not request.done
    assert rack.card(1).slot("A").read() >= 0  # the card works on


def rack_frame(every_model, card):
    return every_model[1].card(card).frame()


def test_a_request_for_a_high_slot_is_repeated_until_the_answer_reaches_it(every_model):
    simulation, rack = every_model
    simulation.hold_analog_inputs(2, "D", [7] * 8)
    with rack.card(2).frame() as frame:
        request = frame.request("D")
        assert len(frame) == 4
    assert request.codes == [7, 7]


def test_repeats_count_as_records(simulated):
    simulation, rack = simulated("ML12-16-24,-,-,-,-,-,-,ML11-16-24")
    simulation.hold_inputs(1, "H", 0x4321)
    card = rack.card(1)
    with card.frame() as frame:
        for word in range(5):
            frame.write("A", word)
        with pytest.raises(vx40.Vx40Error, match="ERR_FRAME_FULL"):
            frame.request("H")  # 5 writes + 8 requests
        assert len(frame) == 5
    with card.frame() as frame:
        for word in range(4):
            frame.write("A", word + 1)
        request = frame.request("H")  # 4 writes + 8 requests fit
        assert len(frame) == 12
    assert request.value == 0x4321 and simulation.output_word(1, "A") == 4
