// Config's copy of the module catalogue and the texts that the library's
// identification reports: row for row the same.
#include <QTest>

#include <cstdio>
#include <string>

#include "cp1252.h"
#include "module_catalogue.h"
#include "vx40.h"
#include "vx40_sim.h"

using namespace vx40::config;

// Builds a simulated rack with one module per catalogue row, has the library identify it, and
// compares both texts of every slot with the row's. Row i must land on card 1 + i / 8, index i %
// 8, when the rack string is written as well as when it is read back.
class CatalogueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void every_row_of_configs_copy_is_what_identification_reports()
    {
        // One simulated slot per row, eight to a card, named by the row's bytes.
        const auto &rows = module_catalogue();
        std::string rack;
        for (int i = 0; i < kCatalogueSize; ++i) {
            char slot[16];
            // The low byte comes first: code 0x030201 gives "01:02:03".
            std::snprintf(slot, sizeof slot, "%02X:%02X:%02X", rows[i].code & 0xFFu,
                          rows[i].code >> 8 & 0xFFu, rows[i].code >> 16 & 0xFFu);
            // A semicolon begins a new card: row 7 follows a comma, row 8 a semicolon.
            if (i > 0)
                rack += i % 8 == 0 ? ";" : ",";
            rack += slot;
        }
        char message[256] = {};
        QVERIFY2(VX40_Sim_Install(rack.c_str(), message, sizeof message), message);
        uint8_t cards = 0;
        QVERIFY(VX40_OpenDevices(&cards));
        // Rounds up for a partly filled last card: 9 rows make 2 cards.
        QCOMPARE(int{cards}, (kCatalogueSize + 7) / 8);

        for (int i = 0; i < kCatalogueSize; ++i) {
            ModuleInfo info{};
            const uint8_t card = static_cast<uint8_t>(1 + i / 8);
            QVERIFY(VX40_GetInfosModule(card, 0, &info));
            const int slot = i % 8;
            const QByteArray row = QByteArray::number(i);
            // A null name must stop the test before from_cp1252 receives it.
            QVERIFY2(info.ModelName[slot] != nullptr, row);
            QCOMPARE(from_cp1252(info.ModelName[slot]),
                     QString::fromUtf8(rows[i].model_name));
            QCOMPARE(from_cp1252(info.Description[slot]),
                     QString::fromUtf8(rows[i].description));
        }
        QVERIFY(VX40_CloseAll());
        QVERIFY(VX40_Sim_Uninstall());
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "test_catalogue.moc"
