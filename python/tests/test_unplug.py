"""A card unplugged while a program loops over it."""

import pytest

import vx40


def test_unplugged_card_mid_loop(simulated):
    simulation, rack = simulated("ML11-16-24,MR21-20")
    card = rack.card(1)
    readings = []
    with pytest.raises(vx40.TransferError) as raised:
        for record in card.poll(5):
            readings.append(card.slot("A").read())
            if record.index == 3:
                simulation.unplug(1)
    assert len(readings) == 3
    assert raised.value.name == "ERR_TRANSFER" and raised.value.system_code is None
    # The loop's end stopped the thread; the analog read passes the system code on.
    with pytest.raises(vx40.TransferError) as analog:
        card.slot("B").read()
    assert analog.value.errno == analog.value.system_code == 19  # ENODEV
    assert isinstance(analog.value, OSError)
    card.on_poll(5, lambda record: None).stop()


def test_plugged_in_again_the_card_opens_anew(simulated):
    simulation, rack = simulated("ML11-16-24")
    simulation.unplug(1)
    rack.close()
    with pytest.raises(vx40.NoCardError):
        vx40.open()
    simulation.plug(1)
    with vx40.open() as again:
        assert again.card(1).slot("A").read() >= 0
