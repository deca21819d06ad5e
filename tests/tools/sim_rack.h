// A rack installed by the test itself, for the state and the faults of the
// simulator's C++ interface; the tool then runs without --simulate, on the
// installed driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::tool::test {

class ToolOnRack : public ::testing::Test {
protected:
    sim::Simulator &install(std::string_view rack)
    {
        simulator = std::make_unique<sim::Simulator>(rack);
        simulator->install();
        simulator->set_time(0); // the inputs and counters stand still
        return *simulator;
    }

    // The tool closes every card it opened, whatever happened.
    static void expect_cards_closed()
    {
        for (uint8_t card = 1; card <= 4; ++card) {
            EXPECT_EQ(VX40_CloseDevice(card), 0) << "card " << int{card} << " left open";
            EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
        }
    }

    std::unique_ptr<sim::Simulator> simulator;
};

} // namespace vx40::tool::test
