// Asking a card which modules sit in its slots.
#include <cstring>

#include "card_table.h"
#include "catalogue.h"
#include "failure.h"
#include "memory.h"
#include "transfer.h"

using namespace vx40::core;

namespace {

constexpr uint8_t kIdentificationRequest = 0x02;
constexpr uint32_t kRequestSize = 2;
constexpr int kEntrySize = 3;

// Uses a block of its own, so records queued in the WriteFrame stay as they are. A short write
// counts as a failure.
bool send_identification_request(uint8_t card, uint8_t parameter)
{
    vx40::platform::Block request{vx40::platform::allocate_block()};
    if (!request) {
        fail(ERR_NO_MEMORY);
        return false;
    }
    request.get()[0] = kIdentificationRequest;
    request.get()[1] = parameter;
    uint32_t sent = 0;
    if (!write_endpoint(card, VX40_PIPE_COMMANDS, request.get(), kRequestSize, sent) ||
        sent != kRequestSize) {
        fail(ERR_WRITE);
        return false;
    }
    return true;
}

} // namespace

// Sends the request, checks the whole answer, and only then changes the card's record and *Info,
// so a failure leaves both as they were.
extern "C" VX40_API int VX40_CALL VX40_GetInfosModule(uint8_t CardNumber, uint8_t Parameter,
                                                      ModuleInfo *Info)
{
    if (!Info)
        return fail(vx40::platform::kInvalidArgument);
    if (!is_card_number(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    const CardInUse in_use(CardNumber);
    if (!in_use)
        return fail(ERR_WRITE); // the request cannot be written
    if (!send_identification_request(CardNumber, Parameter))
        return 0;

    // Kept apart from the ReadFrame, so a frame answer held there survives an identification.
    uint8_t *answer = card_buffers(CardNumber).IdentBuffer;
    uint32_t received = 0;
    if (!read_endpoint(CardNumber, VX40_PIPE_IDENT, answer, vx40::platform::kBlockSize, received))
        return 0;
    if (received == 0)
        return fail(ERR_LENGTH);
    // The bound keeps the per-slot arrays below in range; with a count of 2 the answer needs 1 + 3
    // * 2 = 7 bytes.
    const uint8_t count = answer[0];
    if (count > kSlotCount)
        return fail(ERR_MODULE_COUNT);
    // Entries the card did not send would be stale bytes of an earlier answer.
    if (received < 1u + kEntrySize * count)
        return fail(ERR_LENGTH);

    CardRecord &record = card_record(CardNumber);
    ModuleInfo info;
    // Slots past the count reach the caller as zeros with null texts.
    std::memset(&info, 0, sizeof info);
    info.ModuleCount = count;
    record.ModuleCount = count;
    for (int i = 0; i < count; ++i) {
        // Entries follow the count byte: entry 0 starts at byte 1, entry 1 at byte 4.
        const uint8_t *entry = answer + 1 + kEntrySize * i;
        // An unknown module gets the texts of row 0, but its own three bytes are still stored.
        const CatalogueRow &row = find_catalogue_row(entry[0], entry[1], entry[2]);
        record.ModuleType[i] = entry[0];
        record.ChannelCode[i] = entry[1];
        record.RangeCode[i] = entry[2];
        record.ModelName[i] = row.ModelName;
        record.Description[i] = row.Description;
        info.ModuleType[i] = entry[0];
        info.ChannelCode[i] = entry[1];
        info.RangeCode[i] = entry[2];
        info.ModelName[i] = row.ModelName;
        info.Description[i] = row.Description;
    }
    // With no modules the timer is reported as not started, whatever the card's record says.
    info.TimerStarted = count == 0 ? 0 : record.Polling.TimerStarted;
    std::memcpy(Info, &info, sizeof info);
    return 1;
}
