// The maker's details shown by the About box: settings of the program.
#pragma once

namespace vx40::config {

inline constexpr const char *kMakerWebSite = "https://www.darnel.example/";
inline constexpr const char *kMakerSupportMail =
    "mailto:Support technique Darnel <support@darnel.example>";

// Seven lines: company, street, postal code and town, telephone, fax, an
// empty line, the program's version.
inline constexpr const char kMakerContactBlock[] = "Darnel Automation\n"
                                                   "14 rue des Ateliers\n"
                                                   "69100 Villeurbanne\n"
                                                   "Tél. 01 99 00 12 34\n"
                                                   "Fax 01 99 00 12 35\n"
                                                   "\n"
                                                   "Version 1.1";

} // namespace vx40::config
