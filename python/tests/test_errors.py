"""The exceptions: one class per kind of failure, the library's names and
messages, system codes as OSError with their errno."""

import errno

import pytest

import vx40
from vx40.errors import error_for

# library code: class, name
LIBRARY_CODES = [
    (0xE0560002, vx40.Vx40Error, "ERR_DEVICE_OPEN"),
    (0xE0560003, vx40.NoCardError, "ERR_NO_CARD"),
    (0xE0560005, vx40.NoCardError, "ERR_CARD_NOT_OPEN"),
    (0xE056000B, vx40.TransferError, "ERR_TRANSFER"),
    (0xE056000C, vx40.TransferError, "ERR_WRITE"),
    (0xE056000D, vx40.TransferError, "ERR_LENGTH"),
    (0xE056000E, vx40.TransferError, "ERR_NO_ANSWER"),
    (0xE056000F, vx40.ModuleTypeError, "ERR_MODULE_TYPE"),
    (0xE0560010, vx40.Vx40Error, "ERR_FRAME_FULL"),
    (0xE0560011, vx40.TransferError, "ERR_CHANNEL_MISMATCH"),
    (0xE0560013, vx40.Vx40Error, "ERR_TIMER_RUNNING"),
    (0xE0560014, vx40.Vx40Error, "ERR_DRIVER_BUSY"),
]


@pytest.mark.parametrize("code,cls,name", LIBRARY_CODES)
def test_library_codes_give_their_class_name_and_message(code, cls, name):
    error = error_for(code, "card 1 slot C")
    assert type(error) is cls and isinstance(error, vx40.Vx40Error)
    assert (error.code, error.name) == (code, name)
    assert error.message.endswith("(card 1 slot C)") and len(error.message) > 20
    assert str(error) == f"{name} (0x{code:08X}): {error.message}"


def test_system_codes_of_exchanges_are_transfer_errors_and_oserrors():
    error = error_for(errno.ETIMEDOUT, "card 2 slot A")
    assert isinstance(error, vx40.TransferError) and isinstance(error, OSError)
    assert error.errno == error.system_code == error.code == errno.ETIMEDOUT
    assert error.name == "ETIMEDOUT"
    assert str(error) == "ETIMEDOUT (110): Connection timed out (card 2 slot A)"


def test_other_system_codes_are_plain_oserrors():
    error = error_for(errno.EINVAL, exchange=False)
    assert type(error) is OSError and error.errno == errno.EINVAL


def test_transfer_errors_from_the_simulated_card(simulated):
    simulation, rack = simulated("ML11-16-24,MR21-20")
    simulation.fail_next_transfer(1, errno.EPIPE)
    with pytest.raises(vx40.TransferError) as analog:
        rack.card(1).slot("B").read()
    assert analog.value.errno == errno.EPIPE
    with pytest.raises(OSError):  # the same, caught as an OSError
        simulation.fail_next_transfer(1, errno.EIO)
        rack.card(1).slot("B").read_codes()
    simulation.fail_next_read(1, errno.EIO)
    with pytest.raises(vx40.TransferError) as digital:
        rack.card(1).slot("A").read()
    assert digital.value.name == "ERR_TRANSFER" and digital.value.errno is None
    assert "card 1 slot A" in str(digital.value)


def test_no_card_and_closed_cards(simulated):
    with vx40.simulate("MQ31", faults=[("unplug", 1)]):
        with pytest.raises(vx40.NoCardError) as raised:
            vx40.open()
    assert raised.value.name == "ERR_NO_CARD"
    assert raised.value.device is None and raised.value.reason is None
    _, rack = simulated("MQ31")
    counter = rack.card(1).slot("A")
    rack.card(1).close()
    with pytest.raises(vx40.NoCardError, match="ERR_CARD_NOT_OPEN.*card 1 is closed"):
        counter.read()
    rack.card(1).close()  # again: nothing


def test_unsupported_is_a_module_type_error(simulated):
    _, rack = simulated("MQ31")
    with pytest.raises(vx40.ModuleTypeError) as raised:
        rack.card(1).slot("B").read()
    assert isinstance(raised.value, vx40.UnsupportedError)
    assert raised.value.code == 0xE056000F


def test_simulation_errors(simulated):
    with pytest.raises(ValueError, match="card 1, slot B: unknown module 'Nope'"):
        vx40.simulate("MQ31,Nope")
    with pytest.raises(ValueError, match="unknown fault"):
        vx40.simulate("MQ31", faults=[("explode", 1)])
    simulation, _ = simulated("MQ31")
    with pytest.raises(vx40.Vx40Error, match="ERR_DRIVER_BUSY"):
        vx40.simulate("ML11-16-24")  # a card is open
    with pytest.raises(RuntimeError, match="already open"):
        vx40.open()
    with pytest.raises(ValueError, match="no such card"):
        simulation.unplug(2)
    with pytest.raises(ValueError, match="no such card"):
        simulation.output_word(1, "B")  # empty slot


def test_faults_given_to_simulate():
    with vx40.simulate("ML11-16-24;MQ31", faults=[("fail_next_transfer", 1, errno.EIO)]):
        # The identification of card 1 meets the fault: open() fails and closes the cards.
        with pytest.raises(vx40.TransferError, match="ERR_WRITE"):
            vx40.open()
        with vx40.open() as rack:
            assert len(rack.cards) == 2
    with vx40.simulate("ML11-16-24;MQ31", faults=[("unplug", 1)]):
        with vx40.open() as rack:
            assert [card.slot("A").model for card in rack.cards] == ["MQ31"]


def test_a_card_found_but_not_opened_is_named_with_its_reason():
    from vx40 import _native
    from vx40.rack import _open_failure

    class Library:  # the library after a probing that met a card it could not open
        @staticmethod
        def VX40_LastOpenFailure(device, size):
            device.value = b"/dev/bus/usb/001/005"
            return errno.EACCES

    _native.library()
    error = _open_failure(Library(), 0xE0560003)
    assert isinstance(error, vx40.NoCardError)
    assert (error.device, error.reason) == ("/dev/bus/usb/001/005", errno.EACCES)
    assert str(error) == ("ERR_NO_CARD (0xE0560003): no card found; /dev/bus/usb/001/005 could "
                          "not be opened: EACCES (13): Permission denied")
