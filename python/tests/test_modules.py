"""Every family's identification, reads and writes on the simulated card,
with exact values."""

import pytest

import vx40

# card, slot: model, family, description
IDENTIFIED = [
    (1, "A", "ML11-16-24", "digital-in", "16 entrées digitales optoisolées"),
    (1, "B", "ML11-8-24", "digital-in", "8 entrées digitales optoisolées"),
    (1, "C", "ML12-16-24", "digital-out", "16 sorties digitales optoisolées, transistors PNP"),
    (1, "E", "ML13-24", "digital-io", "8 entrées et 8 sorties digitales optoisolées"),
    (1, "F", "ML14-5", "digital-io", "16 entrées et 8 sorties digitales TTL"),
    (1, "H", "ML15-16-24", "digital-out", "16 sorties digitales relais"),
    (2, "A", "MR21-20", "analog-in", "8 entrées analogiques en tension +/-10V"),
    (2, "D", "MR27", "analog-in", "8 conditionneurs 4-20mA -> 0-5V"),
    (2, "G", "MR26", "analog-out", "4 sorties analogiques en courant 4-20mA"),
    (2, "H", "MQ31", "counter", "1 voie de comptage incrémental 32 bit diff. ou TTL"),
    (3, "A", "MQ32", "counter", "1 voie de comptage incrémental 32 bit optoisolé"),
    (3, "B", "Vide", "empty", "Aucun module"),
    (3, "C", "Vide", "unknown", "Aucun module"),  # 01:10:24 matches no module
    (3, "D", "Vide", "empty", "Aucun module"),    # beyond the rack text
]


@pytest.mark.parametrize("card,slot,model,family,description", IDENTIFIED)
def test_identification(every_model, card, slot, model, family, description):
    _, rack = every_model
    found = rack.card(card).slot(slot)
    assert (found.model, found.family, found.description) == (model, family, description)
    assert found is rack.cards[card - 1].slots["ABCDEFGH".index(slot)]
    assert found.family in vx40.FAMILIES


def test_rack_and_slot_names(simulated):
    _, rack = simulated("ML11-16-24,MR21-20,MR25-20;MQ31")
    assert len(rack.cards) == 2 and rack.cards[0].number == 1 and rack.cards[1].number == 2
    card = rack.cards[0]
    assert card.slot("b") is card.slot(2) is card.slots[1]
    assert (card.slot("A").module_type, card.slot("A").channel_code,
            card.slot("A").range_code) == (0x01, 0x16, 0x24)
    for bad, error in [("I", ValueError), (0, ValueError), (9, ValueError), (1.0, TypeError)]:
        with pytest.raises(error):
            card.slot(bad)


# slot, lines held (as read() gives them), expected read()
DIGITAL_READS = [
    ("A", 0x0000, 0x0000), ("A", 0x0800, 0x0800), ("A", 0xFFFF, 0xFFFF), ("A", 0x1234, 0x1234),
    ("B", 0x00, 0x00), ("B", 0xA5, 0xA5), ("B", 0xFF, 0xFF),
    ("E", 0x00, 0x00), ("E", 0x0F, 0x0F), ("E", 0xFF, 0xFF),
    ("F", 0x0000, 0x0000), ("F", 0x8001, 0x8001), ("F", 0xFFFF, 0xFFFF),
]


@pytest.mark.parametrize("slot,lines,expected", DIGITAL_READS)
def test_digital_reads_give_the_active_lines(every_model, slot, lines, expected):
    simulation, rack = every_model
    simulation.hold_inputs(1, slot, lines)
    assert rack.card(1).slot(slot).read() == expected


# slot, lines of the module's outputs
DIGITAL_OUTPUTS = [("C", 16), ("D", 8), ("E", 8), ("F", 8), ("G", 8), ("H", 16)]


@pytest.mark.parametrize("slot,lines", DIGITAL_OUTPUTS)
def test_digital_writes_set_the_whole_word(every_model, slot, lines):
    simulation, rack = every_model
    target = rack.card(1).slot(slot)
    full = (1 << lines) - 1
    for word in (0, 0x00A5 & full, full):
        target.write(word)
        assert simulation.output_word(1, slot) == word
    with pytest.raises(ValueError, match="does not fit"):
        target.write(full + 1)
    with pytest.raises(ValueError):
        target.write(-1)
    with pytest.raises(TypeError):
        target.write(1.0)
    assert simulation.output_word(1, slot) == full  # nothing was written


# slot, the eight held codes' values
ANALOG_READS = [
    ("A", [-10.0, 0.0024420024420024333, 10.0]),
    ("B", [0.0, 2.5006105006105006, 5.0]),
    ("C", [0.0, 10.002442002442002, 20.0]),
    ("D", [4.0, 12.0, 19.99609375]),
]


@pytest.mark.parametrize("slot,values", ANALOG_READS)
def test_analog_reads_in_codes_and_units(every_model, slot, values):
    simulation, rack = every_model
    codes = [0, 2048, 4095, 1, 2, 3, 4094, 2047]
    simulation.hold_analog_inputs(2, slot, codes)
    target = rack.card(2).slot(slot)
    assert target.read_codes() == codes
    assert target.read()[:3] == values
    assert len(target.read()) == 8


# slot, values written, codes the module gets
ANALOG_WRITES = [
    ("E", [0.0, 5.0, 10.0, 2.5], [0, 2048, 4095, 1024]),
    ("F", [5.0, 0.0, -2.5, 10.0], [3071, 2048, 1536, 4095]),
    ("F", [-10, 10, 0, 2.5], [0, 4095, 2048, 2559]),
    ("G", [4.0, 12.0, 20.0, 5.0], [0, 2048, 4095, 256]),
]


@pytest.mark.parametrize("slot,values,codes", ANALOG_WRITES)
def test_analog_writes_send_the_nearest_codes(every_model, slot, values, codes):
    simulation, rack = every_model
    rack.card(2).slot(slot).write(values)
    assert simulation.analog_outputs(2, slot) == codes


@pytest.mark.parametrize("slot", ["E", "F", "G"])
def test_analog_write_codes_and_refusals(every_model, slot):
    simulation, rack = every_model
    target = rack.card(2).slot(slot)
    target.write_codes([4095, 2048, 0, 1])
    assert simulation.analog_outputs(2, slot) == [4095, 2048, 0, 1]
    low, high = target.range
    for bad, error in [([high + 1, 0 + low, low, low], ValueError),
                       ([low, low, low], ValueError),      # all four channels or none
                       ([low] * 5, ValueError),
                       ("1234", TypeError)]:
        with pytest.raises(error):
            target.write(bad)
    for bad, error in [([4096, 0, 0, 0], ValueError), ([0, 0, 0, -1], ValueError),
                       ([0.0, 0, 0, 0], TypeError)]:
        with pytest.raises(error):
            target.write_codes(bad)
    assert simulation.analog_outputs(2, slot) == [4095, 2048, 0, 1]  # nothing written


def test_mr23_output_byte(every_model):
    simulation, rack = every_model
    rack.card(2).slot("C").write_byte(0x5A)
    assert simulation.output_word(2, "C") == 0x5A
    with pytest.raises(ValueError):
        rack.card(2).slot("C").write_byte(0x100)
    with pytest.raises(vx40.UnsupportedError):
        rack.card(2).slot("A").write_byte(1)


def test_counter(every_model):
    simulation, rack = every_model
    simulation.set_time(10.0)  # the counter stands still
    counter = rack.card(2).slot("H")
    for value in (0, 0x12345678, 0xFFFFFFFF):
        counter.preset(value)
        assert counter.read() == value
    counter.configure(0x03)
    assert simulation.configuration(2, "H") == 0x03
    assert counter.irq() in (0, 1)
    with pytest.raises(ValueError):
        counter.preset(1 << 32)
    with pytest.raises(ValueError):
        counter.configure(0x100)


OPERATIONS = {
    "read": lambda slot: slot.read(),
    "read_codes": lambda slot: slot.read_codes(),
    "write": lambda slot: slot.write(0),
    "write_codes": lambda slot: slot.write_codes([0, 0, 0, 0]),
    "preset": lambda slot: slot.preset(0),
    "configure": lambda slot: slot.configure(0),
    "irq": lambda slot: slot.irq(),
}

# card, slot: the operations it has
SUPPORTED = [
    (1, "A", {"read"}), (1, "C", {"write"}), (1, "E", {"read", "write"}),
    (2, "A", {"read", "read_codes"}), (2, "E", {"write", "write_codes"}),
    (2, "H", {"read", "preset", "configure", "irq"}),
    (3, "A", set()), (3, "B", set()), (3, "C", set()),
]


@pytest.mark.parametrize("card,slot,supported", SUPPORTED)
def test_unsupported_operations_raise_before_sending(every_model, card, slot, supported):
    simulation, rack = every_model
    target = rack.card(card).slot(slot)
    for name, operation in OPERATIONS.items():
        if name in supported:
            continue
        with pytest.raises(vx40.UnsupportedError, match=f"{target.model} .*has no {name}"):
            operation(target)
    if target.family == "digital-out":
        assert simulation.output_word(card, slot) == 0
