/*
 * Sorts the program's arguments into flags, an optional simulated rack and a list of leftovers,
 * and supplies the French help text. Parsing neither fails nor prints: acting on the result is
 * left to the caller.
 */
#include "command_line.h"

namespace vx40::config {

CommandLine parse_command_line(const std::vector<std::string> &arguments)
{
    // The equals sign is part of the prefix, so "--simulate=MQ31" yields "MQ31", while
    // "--simulate=" yields the same empty text as plain "--simulate". If the option is repeated,
    // the last one wins.
    static const std::string simulate_with = "--simulate=";
    CommandLine line;
    for (const std::string &argument : arguments) {
        if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (argument == "--version")
            line.version = true;
        else if (argument == "--recorder")
            line.recorder = true;
        else if (argument == "--simulate")
            line.simulated_rack = std::string();
        else if (argument.starts_with(simulate_with))
            line.simulated_rack = argument.substr(simulate_with.size());
        else
            line.unrecognised.push_back(argument);
    }
    return line;
}

std::string usage_text()
{
    // Kept by hand: a new option in parse_command_line needs its line here.
    return "Utilisation : vx40-config [--simulate[=BAIE]] [--recorder]\n"
           "Teste les cartes VX40 et leurs modules.\n"
           "\n"
           "  --simulate        utilise la carte simulée, avec la baie de démonstration\n"
           "  --simulate=BAIE   utilise la carte simulée avec cette baie : cartes séparées\n"
           "                    par ';', emplacements A..H par ',', par exemple\n"
           "                    \"ML11-16-24,MR21-20;MQ31\"\n"
           "  --recorder        ouvre aussi l'enregistreur (courbes et fichier CSV)\n"
           "  --help            affiche cette aide\n"
           "  --version         affiche la version\n"
           "\n"
           "Les options de Qt (-platform NOM, ...) sont acceptées aussi.\n";
}

} // namespace vx40::config
