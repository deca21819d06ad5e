// The program's start: a refused rack text said in French, and the display
// looked for before Qt starts.
#include <QTest>

#include <map>

#include "display_check.h"
#include "simulated_rack.h"

using namespace vx40::config;

namespace {

// An empty result means the rack was accepted: the check returns nonzero for a good text.
// Otherwise the message is built from the fault that the check filled in and from the rack text
// itself.
std::string french_refusal(const char *rack)
{
    VX40_SimRackFault fault{};
    if (VX40_Sim_CheckRack(rack, &fault) != 0)
        return {};
    return rack_fault_text(rack, fault);
}

} // namespace

// Both tests are driven by tables: QtTest runs each function once for every row of the function
// with the same name ending in _data. Neither test depends on the machine. The rack check is a
// call on a text, and the display check gets its arguments and variables from the row, not from
// the process.
class StartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_refused_rack_is_said_in_french_data()
    {
        QTest::addColumn<QString>("rack");
        QTest::addColumn<QString>("message"); // its first line
        // True only where the entry is an unknown model; the other refusals stand on one line. An
        // empty message marks a text that must be accepted.
        QTest::addColumn<bool>("lists_models");
        // Cards are separated by semicolons and slots by commas, and messages count cards from 1
        // and slots from A. The second entry of the first card is thus card 1, slot B.
        QTest::newRow("unknown model") << QStringLiteral("ML11-16-24,ML12-16")
                                       << QStringLiteral("carte 1, emplacement B : module inconnu « ML12-16 ».") << true;
        QTest::newRow("bad bytes") << QStringLiteral("MQ31;01:1G:24")
                                   << QStringLiteral("carte 2, emplacement A : des octets d'identification s'écrivent "
                                                     "comme 01:16:24, pas « 01:1G:24 ».")
                                   << false;
        // Each dash takes up a slot, so eight of them fill the card and the next entry has no
        // place.
        QTest::newRow("ninth slot") << QStringLiteral("-,-,-,-,-,-,-,-,MQ31")
                                    << QStringLiteral("carte 1 : une carte a huit emplacements, A à H ; pas de place "
                                                      "pour « MQ31 ».")
                                    << false;
        // The two empty stretches are cards 2 and 3 and count towards the limit: the second MQ31
        // is card 4, and the last entry would be card 5.
        QTest::newRow("fifth card") << QStringLiteral("MQ31;;;MQ31;ML14-5")
                                    << QStringLiteral("carte 5 : une baie a au plus 4 cartes ; pas de place pour "
                                                      "« ML14-5 ».")
                                    << false;
        // An empty card is accepted between two semicolons, as the last row shows, but not after
        // the final one.
        QTest::newRow("trailing ;") << QStringLiteral("MQ31;MQ31;")
                                    << QStringLiteral("carte 3 : rien après le dernier « ; » (retirez-le ; une carte "
                                                      "vide s'écrit entre deux « ; »).")
                                    << false;
        // The entry must be quoted in full. Its accented letters take two bytes each in UTF-8, so
        // cutting it at a byte count could also split a letter.
        QTest::newRow("a long entry, whole") << QStringLiteral("Générateur-de-signaux-à-quatre-voies-et-demie-bis")
                                             << QStringLiteral("carte 1, emplacement A : module inconnu "
                                                               "« Générateur-de-signaux-à-quatre-voies-et-demie-bis ».")
                                             << true;
        QTest::newRow("good") << QStringLiteral("MQ31;;;MQ31") << QString() << false;
    }
    void a_refused_rack_is_said_in_french()
    {
        QFETCH(QString, rack);
        QFETCH(QString, message);
        QFETCH(bool, lists_models);
        // The pointer belongs to a temporary byte array that lives until the end of this
        // statement. The result is a string of its own, so nothing refers to those bytes
        // afterwards.
        const QString said = QString::fromStdString(french_refusal(rack.toUtf8().constData()));
        // The full text is compared, names and order included, so this list has to change along
        // with the one the program prints.
        const QString models = QStringLiteral(
            "Modèles connus : ML11-16-24, ML11-8-24, ML12-16-24, ML12-8-24, ML13-24, ML14-5, ML15-8-24, ML15-16-24, "
            "MR21-20, MR22-05, MR23, MR24-10, MR25-20, MR26, MR27, MQ31, MQ32, MQ33, MQ34 ; « - » ou « Vide » pour un "
            "emplacement vide, ou trois octets d'identification comme 01:16:24.");
        QCOMPARE(said, lists_models ? message + u'\n' + models : message);
    }

    void a_display_is_looked_for_before_qt_starts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("variables"); // NAME=value
        QTest::addColumn<QString>("missing");       // the start of the message; empty: a display may be there
        const QString neither = QStringLiteral("aucun affichage : ni DISPLAY (X11) ni WAYLAND_DISPLAY");
        QTest::newRow("nothing") << QStringList{} << QStringList{} << neither;
        // A variable that is set but empty counts as not set.
        QTest::newRow("empty DISPLAY") << QStringList{} << QStringList{"DISPLAY="} << neither;
        QTest::newRow("X11") << QStringList{} << QStringList{"DISPLAY=:0"} << QString();
        QTest::newRow("Wayland") << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-1"} << QString();
        // Naming a platform narrows the search: the Wayland variable is there, but it is no help
        // to xcb. The next row is the opposite case.
        QTest::newRow("xcb asked, no X11") << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=w"}
                                           << QStringLiteral("aucun affichage pour le module « xcb » de Qt : DISPLAY n'est pas défini.");
        QTest::newRow("wayland asked, no socket") << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:0"}
                                                  << QStringLiteral("aucun affichage pour le module « wayland » de Qt : WAYLAND_DISPLAY");
        // Qt accepts a list of platforms to try in turn, so one usable entry is enough. Here xcb
        // can start although wayland cannot.
        QTest::newRow("either of two") << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0"} << QString();
        QTest::newRow("offscreen") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << QString();
        // What follows the colon is options for the platform and must not be taken for part of its
        // name.
        QTest::newRow("with options") << QStringList{} << QStringList{"QT_QPA_PLATFORM=vnc:size=800x600"} << QString();
        // The argument overrides the variable. The variable alone would have given a refusal here;
        // the row below reverses the two, and the refusal must then appear.
        QTest::newRow("-platform wins") << QStringList{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"}
                                        << QString();
        QTest::newRow("-platform xcb") << QStringList{"--simulate", "-platform", "xcb"}
                                       << QStringList{"QT_QPA_PLATFORM=offscreen"}
                                       << QStringLiteral("aucun affichage pour le module « xcb »");
    }
    void a_display_is_looked_for_before_qt_starts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, variables);
        QFETCH(QString, missing);
        std::map<std::string, std::string> environment;
        // Split at the first equals sign only. "QT_QPA_PLATFORM=vnc:size=800x600" gives the name
        // QT_QPA_PLATFORM and keeps "vnc:size=800x600" whole as its value.
        for (const QString &variable : variables)
            environment[variable.section(u'=', 0, 0).toStdString()] = variable.section(u'=', 1).toStdString();
        std::vector<std::string> words;
        for (const QString &argument : arguments)
            words.push_back(argument.toStdString());
        // Stands in for the process environment. It keeps an unset variable (no value) apart from
        // an empty one (an empty text), so the checked function has to treat the two alike itself.
        const auto said = missing_display(words, [&](const char *name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        if (missing.isEmpty()) {
            // A result here is the error, and its text is shown. The condition keeps the
            // description from reading an absent value when the check passes.
            QVERIFY2(!said, said ? said->c_str() : "");
        } else {
            // A failed check returns from the test, so the dereference below always has a value.
            QVERIFY(said);
            QVERIFY2(QString::fromStdString(*said).startsWith(missing), said->c_str());
        }
    }
};

// QTEST_MAIN creates an application object before any test runs. The display check can still be
// tested because it works on what it is handed.
QTEST_MAIN(StartTest)
#include "test_start.moc"
