"""vx40-modbus --simulate against real Modbus clients: pymodbus (Debian
python3-pymodbus) and mbpoll. Run by CTest with VX40_MODBUS naming the
program."""

import math
import signal
import socket
import struct
import subprocess
import unittest

from pymodbus.client import ModbusTcpClient

from gateway_process import Gateway, wait_until

ILLEGAL_FUNCTION, ILLEGAL_ADDRESS, ILLEGAL_VALUE = 0x01, 0x02, 0x03
NO_CARD, NOT_ANSWERING = 0x0A, 0x0B

# The demo rack. Card 1: A ML11-16, B ML12-16, C ML13, D ML14, E ML15-8,
# F ML15-16, G MQ31, H empty. Card 2: A MR21, B MR22, C MR23, D MR27,
# E MR24, F MR25, G MR26, H MQ32 (no operations of its own).
CARD1_TYPES = [0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x21, 0x00]
CARD2_TYPES = [0x11, 0x12, 0x13, 0x17, 0x14, 0x15, 0x16, 0x22]


def words_of_float(value):
    high, low = struct.unpack(">HH", struct.pack(">f", value))
    return [high, low]


def float_of_words(high, low):
    return struct.unpack(">f", struct.pack(">HH", high, low))[0]


def connect(gateway, **options):
    client = ModbusTcpClient("127.0.0.1", port=gateway.port, timeout=3, retries=0, **options)
    assert client.connect()
    return client


def exception_of(response):
    return getattr(response, "exception_code", None) if response.isError() else None


def mbpoll(gateway, table, *arguments, write=()):
    """Runs mbpoll once (-1) on the gateway with zero-based addresses, table
    `table` (-t), writing the values `write` if any; its status and output."""
    result = subprocess.run(
        ["mbpoll", "-m", "tcp", "-p", str(gateway.port), "-0", "-1", "-t", table, *arguments,
         "127.0.0.1", *write],
        capture_output=True, text=True, timeout=30)
    return result.returncode, result.stdout + result.stderr


def mbpoll_values(output):
    """The values mbpoll printed, "[address]: value" lines, by address."""
    values = {}
    for line in output.splitlines():
        if line.startswith("[") and "]:" in line:
            address, value = line[1:].split("]:", 1)
            values[int(address)] = value.strip()
    return values


class DemoRack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.gateway = Gateway("--simulate")

    @classmethod
    def tearDownClass(cls):
        status = cls.gateway.stop()
        assert status == 0, status

    def setUp(self):
        self.client = connect(self.gateway)

    def tearDown(self):
        self.client.close()

    # Reads of every table.

    def test_identification_of_both_cards(self):
        for unit, types in ((1, CARD1_TYPES), (2, CARD2_TYPES)):
            reply = self.client.read_input_registers(9000, 25, slave=unit)
            self.assertFalse(reply.isError(), reply)
            self.assertEqual(types, reply.registers[0:24:3])
            self.assertEqual(8, reply.registers[24])
        channels = self.client.read_input_registers(9000, 24, slave=1).registers[1:24:3]
        self.assertEqual([0x16, 0x16, 0x08, 0x16], [channels[0], channels[1], channels[4], channels[5]])

    def test_digital_inputs_one_walking_line_per_module(self):
        bits = self.client.read_discrete_inputs(0, 128, slave=1).bits[:128]
        words = self.client.read_input_registers(200, 8, slave=1).registers
        # ML11-16 (A) and ML14 (D): 16 lines, ML13 (C): 8, one active each.
        for slot, lines in ((0, 16), (2, 8), (3, 16)):
            self.assertEqual(1, sum(bits[16 * slot:16 * slot + lines]), (slot, bits))
            self.assertEqual(1, bin(words[slot]).count("1"), words)
            self.assertLess(words[slot], 1 << lines)
        # Output-only modules, the counter and the empty slot have no inputs.
        for slot in (1, 4, 5, 6, 7):
            self.assertEqual([False] * 16, bits[16 * slot:16 * slot + 16])
            self.assertEqual(0, words[slot])
        self.assertEqual([False] * 8, bits[16 * 2 + 8:16 * 3])

    def test_counter_counts(self):
        def value():
            high, low = self.client.read_input_registers(312, 2, slave=1).registers
            return high << 16 | low
        first = value()
        self.assertTrue(wait_until(lambda: value() > first))
        self.assertEqual([0] * 12, self.client.read_input_registers(300, 12, slave=1).registers)

    def test_analog_inputs_codes_and_values(self):
        codes = self.client.read_input_registers(0, 64, slave=2).registers
        self.assertTrue(all(0 <= code <= 4095 for code in codes[:32]), codes)
        self.assertNotEqual([0] * 32, codes[:32])
        self.assertEqual([0] * 32, codes[32:])
        registers = self.client.read_input_registers(1000, 125, slave=2).registers
        registers += self.client.read_input_registers(1125, 3, slave=2).registers
        ranges = [(-10, 10), (0, 5), (0, 20), (4, 20)]
        for slot, (low, high) in enumerate(ranges):
            for channel in range(8):
                at = 16 * slot + 2 * channel
                value = float_of_words(registers[at], registers[at + 1])
                self.assertTrue(low <= value <= high, (slot, channel, value))
        self.assertEqual([0] * 64, registers[64:])

    def test_outputs_start_at_rest(self):
        # Each connection may have written; card 2's outputs other tests leave alone
        # are those of MR26 (G), whose rest is code 0 = 4 mA.
        self.assertEqual([0, 0, 0, 0], self.client.read_holding_registers(48, 4, slave=2).registers)
        registers = self.client.read_holding_registers(1096, 8, slave=2).registers
        self.assertEqual([4.0] * 4, [float_of_words(*registers[i:i + 2]) for i in range(0, 8, 2)])
        self.assertEqual([False] * 16, self.client.read_coils(80, 16, slave=1).bits[:16])

    # Writes.

    def test_coils_single_and_multiple(self):
        self.assertFalse(self.client.write_coil(16 + 2, True, slave=1).isError())
        self.assertTrue(self.client.read_coils(18, 1, slave=1).bits[0])
        self.assertEqual(0x0004, self.client.read_holding_registers(201, 1, slave=1).registers[0])
        self.assertFalse(self.client.write_coils(32, [True, False, True], slave=1).isError())
        self.assertEqual(0b101, self.client.read_holding_registers(202, 1, slave=1).registers[0])
        self.assertFalse(self.client.write_coil(16 + 2, False, slave=1).isError())
        self.assertEqual(0, self.client.read_holding_registers(201, 1, slave=1).registers[0])

    def test_digital_output_word(self):
        self.assertFalse(self.client.write_register(204, 0xA5, slave=1).isError())
        self.assertEqual([True, False, True, False, False, True, False, True],
                         self.client.read_coils(64, 8, slave=1).bits[:8])
        self.assertEqual(ILLEGAL_VALUE, exception_of(self.client.write_register(204, 0x1A5, slave=1)))
        self.assertEqual(0xA5, self.client.read_holding_registers(204, 1, slave=1).registers[0])

    def test_analog_output_codes(self):
        self.assertFalse(self.client.write_registers(32, [100, 200, 300, 4095], slave=2).isError())
        self.assertEqual([100, 200, 300, 4095],
                         self.client.read_holding_registers(32, 4, slave=2).registers)
        self.assertFalse(self.client.write_register(33, 7, slave=2).isError())
        self.assertEqual([100, 7, 300, 4095],
                         self.client.read_holding_registers(32, 4, slave=2).registers)
        self.assertEqual(ILLEGAL_VALUE, exception_of(self.client.write_register(32, 4096, slave=2)))
        self.assertEqual(ILLEGAL_ADDRESS, exception_of(self.client.write_register(36, 1, slave=2)))

    def test_analog_output_floats(self):
        # MR24 (E): 0..10 V; 5 V is the nearest code 2048.
        self.assertFalse(self.client.write_registers(1064, words_of_float(5.0), slave=2).isError())
        self.assertEqual(2048, self.client.read_holding_registers(32, 1, slave=2).registers[0])
        value = float_of_words(*self.client.read_holding_registers(1064, 2, slave=2).registers)
        self.assertAlmostEqual(2048 * 10 / 4095, value, places=5)
        # MR25 (F): -10..10 V, both channels 2 and 3 in one write.
        self.assertFalse(self.client.write_registers(
            1082, words_of_float(-10.0) + words_of_float(10.0), slave=2).isError())
        self.assertEqual([0, 4095], self.client.read_holding_registers(41, 2, slave=2).registers)
        for refused in (10.5, -0.1, math.nan, math.inf):
            self.assertEqual(ILLEGAL_VALUE, exception_of(
                self.client.write_registers(1064, words_of_float(refused), slave=2)), refused)
        self.assertEqual(2048, self.client.read_holding_registers(32, 1, slave=2).registers[0])
        # A float is written whole.
        self.assertEqual(ILLEGAL_ADDRESS, exception_of(self.client.write_register(1064, 0, slave=2)))
        self.assertEqual(ILLEGAL_ADDRESS, exception_of(
            self.client.write_registers(1065, words_of_float(1.0), slave=2)))

    def test_counter_preset(self):
        self.assertFalse(self.client.write_registers(312, [0x0001, 0x2345], slave=1).isError())
        self.assertEqual([0x0001, 0x2345], self.client.read_holding_registers(312, 2, slave=1).registers)

        def counted():
            high, low = self.client.read_input_registers(312, 2, slave=1).registers
            return high << 16 | low
        self.assertTrue(wait_until(lambda: 0x12345 <= counted() < 0x12345 + 1000))

    # Exceptions.

    def test_each_exception(self):
        c = self.client
        cases = [
            ("function not served", c.read_exception_status(slave=1), ILLEGAL_FUNCTION),
            ("function with data not served", c.diag_query_data([0x0102, 0x0304], slave=1),
             ILLEGAL_FUNCTION),
            ("beyond the coils", c.read_coils(127, 2, slave=1), ILLEGAL_ADDRESS),
            ("between the blocks", c.read_input_registers(64, 1, slave=1), ILLEGAL_ADDRESS),
            ("beyond the module count", c.read_input_registers(9025, 1, slave=1), ILLEGAL_ADDRESS),
            ("holding identification", c.read_holding_registers(9000, 1, slave=1), ILLEGAL_ADDRESS),
            ("write to an input", c.write_coil(0, True, slave=1), ILLEGAL_ADDRESS),
            ("write to an empty slot", c.write_register(207, 1, slave=1), ILLEGAL_ADDRESS),
            ("half a counter preset", c.write_register(312, 1, slave=1), ILLEGAL_ADDRESS),
            ("too many registers", c.read_holding_registers(0, 126, slave=1), ILLEGAL_VALUE),
            ("no registers", c.read_input_registers(0, 0, slave=1), ILLEGAL_VALUE),
            ("code beyond 12 bits", c.write_register(48, 5000, slave=2), ILLEGAL_VALUE),
            ("unit without a card", c.read_coils(0, 1, slave=3), NO_CARD),
            ("unit 0", c.read_coils(0, 1, slave=0), NO_CARD),
        ]
        for name, reply, code in cases:
            self.assertEqual(code, exception_of(reply), name)
        # None of them closed the connection.
        self.assertFalse(c.read_coils(0, 8, slave=1).isError())
        self.gateway.wait_for_log(r"write refused \(unit 1, function 5, address 0\): exception 0x02")

    def test_holes_read_as_zero(self):
        # Slot E of card 2 is an MR24: channels 5..8 of its code block are holes.
        self.assertEqual([0, 0, 0, 0], self.client.read_holding_registers(36, 4, slave=2).registers)
        self.assertEqual([0] * 8, self.client.read_input_registers(300, 8, slave=2).registers)

    # Connections.

    def test_second_client_while_the_first_holds_its_connection(self):
        self.assertFalse(self.client.read_coils(0, 8, slave=1).isError())
        second = connect(self.gateway)
        try:
            self.assertFalse(second.write_coil(16, True, slave=1).isError())
            self.assertTrue(self.client.read_coils(16, 1, slave=1).bits[0])
            self.assertFalse(self.client.write_coil(16, False, slave=1).isError())
            self.assertFalse(second.read_coils(16, 1, slave=1).bits[0])
        finally:
            second.close()

    def raw_exchange(self, frame, wait=3.0):
        """Sends raw bytes on a new connection; what comes back before the
        gateway closes it (or the wait ends)."""
        with socket.create_connection(("127.0.0.1", self.gateway.port), timeout=wait) as raw:
            raw.sendall(frame)
            received = b""
            try:
                while True:
                    chunk = raw.recv(512)
                    if not chunk:
                        return received, True
                    received += chunk
            except socket.timeout:
                return received, False

    def test_malformed_requests_close_that_connection_only(self):
        cases = [
            ("protocol identifier 1", bytes.fromhex("0001 0001 0006 01 03 0000 0001")),
            ("length field too short", bytes.fromhex("0001 0000 0004 01 03 0000 0001")),
            ("bytes beyond the function's request",
             bytes.fromhex("0001 0000 0008 01 03 0000 0001 ffff")),
            ("oversized request", bytes.fromhex("0001 0000 00ff 01 10 0000 007d fa") + bytes(250)),
        ]
        for name, frame in cases:
            received, closed = self.raw_exchange(frame)
            self.assertTrue(closed, name)
            self.assertEqual(b"", received, name)
        self.gateway.wait_for_log(r"closed: malformed request")
        self.gateway.wait_for_log(r"closed: oversized request")
        self.assertFalse(self.client.read_coils(0, 8, slave=1).isError())

    def test_raw_request_answer(self):
        # Transaction 0x1234, unit 1, read holding register 9024 refused, 200 read.
        received, _ = self.raw_exchange(bytes.fromhex("1234 0000 0006 01 03 2340 0001"), wait=1)
        self.assertEqual(bytes.fromhex("1234 0000 0003 01 83 02"), received)
        received, _ = self.raw_exchange(bytes.fromhex("4321 0000 0006 02 04 2340 0001"), wait=1)
        self.assertEqual(bytes.fromhex("4321 0000 0005 02 04 02 0008"), received)

    # mbpoll.

    def test_mbpoll_reads_slot_a_of_card_1(self):
        status, output = mbpoll(self.gateway, "1", "-a", "1", "-r", "0", "-c", "16")
        self.assertEqual(0, status, output)
        values = mbpoll_values(output)
        self.assertEqual(list(range(16)), sorted(values))
        self.assertEqual(1, sum(int(v) for v in values.values()), output)

    def test_mbpoll_reads_every_table(self):
        for table, unit, start, count in (("0", 1, 16, 16), ("1", 1, 32, 8), ("3", 2, 0, 32),
                                          ("4", 2, 32, 4), ("3", 1, 9000, 25)):
            status, output = mbpoll(self.gateway, table, "-a", str(unit), "-r", str(start),
                                    "-c", str(count))
            self.assertEqual(0, status, output)
            self.assertEqual(list(range(start, start + count)), sorted(mbpoll_values(output)), output)
        status, output = mbpoll(self.gateway, "3:float", "-B", "-a", "2", "-r", "1000", "-c", "8")
        self.assertEqual(0, status, output)
        self.assertTrue(all(-10 <= float(v) <= 10 for v in mbpoll_values(output).values()), output)

    def test_mbpoll_writes_coils_registers_and_floats(self):
        status, output = mbpoll(self.gateway, "0", "-a", "1", "-r", "80", write=("1", "0", "1"))
        self.assertEqual(0, status, output)
        self.assertEqual(0b101, self.client.read_holding_registers(205, 1, slave=1).registers[0])
        status, output = mbpoll(self.gateway, "4", "-a", "2", "-r", "40", write=("123", "456"))
        self.assertEqual(0, status, output)
        self.assertEqual([123, 456], self.client.read_holding_registers(40, 2, slave=2).registers)
        status, output = mbpoll(self.gateway, "4:float", "-B", "-a", "2", "-r", "1084", write=("2.5",))
        self.assertEqual(0, status, output)
        self.assertEqual(2559, self.client.read_holding_registers(42, 1, slave=2).registers[0])  # 12.5 × 4095 / 20
        status, output = mbpoll(self.gateway, "4:float", "-B", "-a", "2", "-r", "1084", write=("12",))
        self.assertNotEqual(0, status, output)
        self.assertIn("Illegal data value", output)
        for table, unit, start, values in (("4", "2", "40", ("2048", "2048")),
                                           ("0", "1", "80", ("0", "0", "0"))):
            status, output = mbpoll(self.gateway, table, "-a", unit, "-r", start, write=values)
            self.assertEqual(0, status, output)


class UnpluggedCard(unittest.TestCase):
    def test_card_not_answering_then_back(self):
        with Gateway("--simulate", "--fault-card", "1", "--scan", "10") as gateway:
            client = connect(gateway)
            try:
                self.assertFalse(client.write_coil(16, True, slave=1).isError())
                gateway.send_signal(signal.SIGUSR1)
                self.assertTrue(wait_until(
                    lambda: exception_of(client.read_coils(0, 1, slave=1)) == NOT_ANSWERING))
                self.assertEqual(NOT_ANSWERING, exception_of(client.write_coil(16, True, slave=1)))
                gateway.wait_for_log(r"card 1 lost")
                # The other card goes on.
                self.assertFalse(client.read_input_registers(0, 8, slave=2).isError())
                gateway.send_signal(signal.SIGUSR2)
                self.assertTrue(wait_until(
                    lambda: not client.read_coils(0, 1, slave=1).isError()))
                gateway.wait_for_log(r"card 1 back")
                # A card come back starts with its outputs at rest.
                self.assertFalse(client.read_coils(16, 1, slave=1).bits[0])
                self.assertEqual(1, sum(client.read_discrete_inputs(0, 16, slave=1).bits[:16]))
                self.assertFalse(client.write_coil(16, True, slave=1).isError())
                self.assertFalse(client.read_input_registers(0, 8, slave=2).isError())
            finally:
                client.close()
            self.assertEqual(0, gateway.stop())


class ReadOnly(unittest.TestCase):
    def test_every_write_refused(self):
        with Gateway("--simulate", "--read-only") as gateway:
            client = connect(gateway)
            try:
                for reply in (client.write_coil(16, True, slave=1),
                              client.write_coils(16, [True, True], slave=1),
                              client.write_register(201, 1, slave=1),
                              client.write_registers(32, [1, 2], slave=2)):
                    self.assertEqual(ILLEGAL_FUNCTION, exception_of(reply))
                self.assertFalse(client.read_coils(16, 1, slave=1).bits[0])
                self.assertFalse(client.read_holding_registers(32, 4, slave=2).isError())
            finally:
                client.close()


class AllowedPeers(unittest.TestCase):
    def test_other_peers_closed_at_once(self):
        with Gateway("--simulate", "--allow", "10.0.0.0/8", "--allow", "192.168.1.7") as gateway:
            with socket.create_connection(("127.0.0.1", gateway.port), timeout=3) as raw:
                raw.sendall(bytes.fromhex("0001 0000 0006 01 01 0000 0001"))
                self.assertEqual(b"", raw.recv(64))
            gateway.wait_for_log(r"connection from 127\.0\.0\.1:\d+ refused: not in the allowed")

    def test_allowed_peer_served(self):
        with Gateway("--simulate", "--allow", "10.0.0.0/8", "--allow", "127.0.0.0/8") as gateway:
            client = connect(gateway)
            try:
                self.assertFalse(client.read_coils(0, 8, slave=1).isError())
            finally:
                client.close()


class Watchdog(unittest.TestCase):
    def test_outputs_to_rest_when_no_client_writes(self):
        with Gateway("--simulate", "--watchdog", "300") as gateway:
            client = connect(gateway)
            try:
                self.assertFalse(client.write_coils(16, [True] * 16, slave=1).isError())
                self.assertFalse(client.write_registers(40, [100, 200, 300, 400], slave=2).isError())
                self.assertFalse(client.write_registers(32, [4095] * 4, slave=2).isError())
                gateway.wait_for_log(r"watchdog: no write for 300 ms, outputs at rest")
                self.assertTrue(wait_until(
                    lambda: client.read_holding_registers(201, 1, slave=1).registers[0] == 0))
                self.assertTrue(wait_until(
                    lambda: client.read_holding_registers(40, 4, slave=2).registers == [2048] * 4))
                self.assertEqual([0] * 4, client.read_holding_registers(32, 4, slave=2).registers)
            finally:
                client.close()


class SlowClient(unittest.TestCase):
    def test_silent_in_mid_request_dropped(self):
        with Gateway("--simulate", "--timeout", "200") as gateway:
            with socket.create_connection(("127.0.0.1", gateway.port), timeout=5) as raw:
                raw.sendall(bytes.fromhex("0001 0000 0006 01 03"))
                self.assertEqual(b"", raw.recv(64))
            gateway.wait_for_log(r"dropped: silent in the middle of a request")
            client = connect(gateway)
            try:
                self.assertFalse(client.read_coils(0, 8, slave=1).isError())
            finally:
                client.close()


class MaxClients(unittest.TestCase):
    def test_connection_beyond_the_limit_closed(self):
        with Gateway("--simulate", "--max-clients", "1") as gateway:
            first = connect(gateway)
            try:
                self.assertFalse(first.read_coils(0, 8, slave=1).isError())
                with socket.create_connection(("127.0.0.1", gateway.port), timeout=3) as raw:
                    raw.sendall(bytes.fromhex("0001 0000 0006 01 01 0000 0001"))
                    self.assertEqual(b"", raw.recv(64))
                gateway.wait_for_log(r"refused: too many clients")
                self.assertFalse(first.read_coils(0, 8, slave=1).isError())
            finally:
                first.close()


class ClientNotReading(unittest.TestCase):
    def test_dropped_when_its_answers_pile_up(self):
        with Gateway("--simulate", "--timeout", "300") as gateway:
            raw = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            raw.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            raw.settimeout(10)
            raw.connect(("127.0.0.1", gateway.port))
            # 125 input registers a request: 12 bytes out, 259 back, never read.
            request = bytes.fromhex("0001 0000 0006 02 04 03e8 007d")
            try:
                for _ in range(20000):  # until the gateway closes the connection
                    raw.sendall(request * 500)
            except OSError:
                pass
            finally:
                raw.close()
            gateway.wait_for_log(r"dropped: not reading its answers")
            client = connect(gateway)
            try:
                self.assertFalse(client.read_coils(0, 8, slave=1).isError())
            finally:
                client.close()


class Signals(unittest.TestCase):
    def test_sigterm_and_sigint_end_it_cleanly(self):
        for number, text in ((signal.SIGTERM, "terminated"), (signal.SIGINT, "interrupted")):
            gateway = Gateway("--simulate")
            client = connect(gateway)
            self.assertFalse(client.read_coils(0, 8, slave=1).isError())
            self.assertEqual(0, gateway.stop(number))
            client.close()
            gateway.wait_for_log(text + ", closing the cards")


if __name__ == "__main__":
    unittest.main()
