#pragma once

// The main window's options that the activation of a definition reads, as its controls stand
// (captions as the user sees them; defaults as the controls start).
struct ActivationOptions
{
    bool allowMultiFiles = false; // "Praca na wielu plikach"
    bool createNewFile = false;   // "Twórz nowy plik jeśli brak"
    bool attachFiles = false; // "Podłącz wymagane pliki odniesienia podczas przechodzenia"
    bool autoHelpK1 = false; // "Automatycznie wyświetlaj instr. techn. dla kreślonego elementu"
    bool globalRescaleOn = false; // "Globalne przeskalowanie:"
    double globalRescale = 1.0;
    double textRescale = 1.0;
    double symbRescale = 1.0;

    bool setLayer = true;     // "Warstwa"
    bool setColor = true;     // "Kolor"
    bool setWeight = true;    // "Grubość"
    bool setLineStyle = true; // "Styl linii"
    bool createLayers = false; // "Twórz warstwy wg schematu:"
    bool setClassPrimary = true; // "Ustaw klasę podstawową"
    // By-layer settings of the AutoCAD family: "Kolor", "Grubość", "Styl linii".
    bool acColorByLayer = true;
    bool acWeightByLayer = true;
    bool acLineStyleByLayer = true;
    bool ustnEmbedLineStyles = false; // "Osadź style linii w rysunku"
    bool setLineStyleScale = false;   // "Ustaw skalę stylu linii elementu:"
    double lineStyleScale = 1.0;
    bool setGlobalLineStyleScale = false; // "Ustaw globalną skalę stylu linii:"
    double globalLineStyleScale = 1.0;

    // "Według definicji", "Zawsze", "Nigdy" of repeated symbol and text placement.
    enum class Multi { ByDefinition, Always, Never };
    Multi multiSymbol = Multi::ByDefinition;
    Multi multiText = Multi::ByDefinition;
    // "Ustaw "okno dialogowe" zamiast edytora tekstu (MicroStation)" is enabled.
    bool prefTextDialogEnabled = true;
    bool attributes = false; // "Edycja atrybutów (mapa obiektowa)"
    bool stayOnTop = true;   // "Zawsze na wierzchu"
    int acBlockRotationBase = 0; // "Kąt bazowy dla obracanych bloków:", degrees
};
