// Modbus TCP requests: the frame a client sent, checked for shape, and the
// reply the gateway gives to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "card_image.h"

namespace vx40::gateway {

inline constexpr std::size_t kHeaderSize = 7; // MBAP: transaction, protocol, length, unit
inline constexpr std::size_t kMaxFrameSize = 260;

// Function codes and exception codes of the protocol.
enum Function : uint8_t {
    kReadCoils = 0x01,
    kReadDiscreteInputs = 0x02,
    kReadHoldingRegisters = 0x03,
    kReadInputRegisters = 0x04,
    kWriteSingleCoil = 0x05,
    kWriteSingleRegister = 0x06,
    kWriteMultipleCoils = 0x0F,
    kWriteMultipleRegisters = 0x10,
};
enum Exception : uint8_t {
    kIllegalFunction = 0x01,
    kIllegalAddress = 0x02,
    kIllegalValue = 0x03,
    kNoCard = 0x0A,         // gateway path unavailable
    kCardNotAnswering = 0x0B, // gateway target device failed to respond
};

bool is_write(uint8_t function);

// The bytes a frame's header says it has: the header and its PDU. 0 when
// fewer than kHeaderSize bytes are given.
std::size_t declared_frame_size(std::span<const uint8_t> bytes);

struct Request {
    uint16_t transaction = 0;
    uint8_t unit = 0;
    uint8_t function = 0;
    uint16_t address = 0;
    uint16_t quantity = 0; // the value for the single writes
    uint8_t byte_count = 0;
    std::span<const uint8_t> data; // the values of the multiple writes
};

// A whole frame checked for shape: the protocol identifier 0, a length that
// matches the bytes, and the PDU size its function calls for. Returns false
// for anything else (a malformed frame, which ends the connection) and says
// why in `problem`.
bool parse_request(std::span<const uint8_t> frame, Request &request, const char *&problem);

enum class CardState { NoCard, NotAnswering, Ready };

struct CardView {
    CardState state = CardState::NoCard;
    std::shared_ptr<const CardImage> image; // set when Ready
};

// The cards as the requests reach them. Implementations are safe to call
// from several threads.
class Units {
public:
    virtual ~Units() = default;
    virtual CardView view(uint8_t unit) const = 0;
    // Carries a write out on the card; false when the card did not take it.
    virtual bool write(uint8_t unit, const WriteBatch &batch) = 0;
};

struct Reply {
    std::array<uint8_t, kMaxFrameSize> bytes{};
    std::size_t size = 0;
    uint8_t exception = 0; // 0 for a normal answer

    std::span<const uint8_t> frame() const { return {bytes.data(), size}; }
};

struct Policy {
    bool read_only = false;
};

// Answers a request: a read from the latest scan, a write carried out on
// the card, or an exception.
Reply answer(const Request &request, Units &units, const Policy &policy);

} // namespace vx40::gateway
