// The frame-mode scan of a card's digital inputs and MQ31 counters: one
// read request per such slot in one write frame, one answer for them all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "card_image.h"

namespace vx40::gateway {

// The slots (bit s = slot index s) whose inputs travel in the frame.
uint8_t frame_slots(const CardLayout &layout);

// How many read requests the frame carries for those slots. The card places
// the answer of slot s at byte 1 + 4(s - 1) but sends only 4 bytes per
// request, so the requests are made at least as many as the highest slot
// number, the first slot's request repeated (a read changes nothing).
int frame_requests(uint8_t slots);

// Takes the answer to the requests of `slots` into the image's input words
// and counter values. False, with the reason, when the answer is not the one
// the card owes: 1 + 4 bytes per request, every requested slot marked.
bool take_frame_answer(std::span<const uint8_t> answer, uint8_t slots, CardImage &image,
                       std::string &problem);

// Sends the requests to library card `card` and takes its answer (an empty
// frame for a card with neither these nor analog inputs). False, with the
// reason, when the library or the card refuses.
bool scan_frame(uint8_t card, CardImage &image, std::string &problem);

} // namespace vx40::gateway
