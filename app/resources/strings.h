// The program's own texts (UTF-8 here; shown as they stand).
#pragma once

namespace vx40::config {

// String resource 101: the About entry of the main window's system menu.
inline constexpr const char *kAboutMenuEntry = "&A propos de Config...";
// The entry after it that opens the recorder.
inline constexpr const char *kRecorderMenuEntry = "&Enregistreur...";

// The card list's item format, for n = 1 .. count.
inline constexpr const char *kCardItemFormat = "VX40 - %ld";

// Slots beyond the card's module count.
inline constexpr const char *kEmptySlotName = "Vide";
inline constexpr const char *kEmptySlotDescription = "Aucun module présent";

// Main window.
inline constexpr const char *kDriverOpenFailed =
    "Problème d'ouverture de driver, veuillez vérifier que le matériel est connecté.";
inline constexpr const char *kDetectionFailed = "Erreur de détection.";
inline constexpr const char *kDeviceOpenFailed = "Erreur d'ouverture du périphérique.";

// Test dispatch.
inline constexpr const char *kTypeProblem = "Problème de type : ce module ne peut pas être testé.";

// About box.
inline constexpr const char *kUrlFailed = "Impossible d'accéder à l'url spécifiée.";
inline constexpr const char *kMailFailed =
    "Impossible d'accéder à votre client de courrier électronique.";

// Downloads.
inline constexpr const char *kHexFileExtension = "*.hex";
inline constexpr const char *kHexFileFilter = "Fichiers Hex  (*.hex) | *.hex|";
inline constexpr const char *kHexFileTitle = "Download .hex µC";
inline constexpr const char *kIicFileExtension = "*.iic";
inline constexpr const char *kIicFileFilter = "Fichiers I²c  (*.iic) | *.iic|";
inline constexpr const char *kIicFileTitle = "Download .iic EEP boot";
inline constexpr const char *kChooseModule = "Choix module";
inline constexpr const char *kNoModuleSelected = "Aucun module selectionné";

// The toolkit's validation messages for a text that is not the member's number.
inline constexpr const char *kEnterInteger = "Veuillez entrer un nombre entier.";
inline constexpr const char *kEnterUnsigned = "Veuillez entrer un entier positif.";
inline constexpr const char *kEnterNumber = "Veuillez entrer un nombre.";

} // namespace vx40::config
