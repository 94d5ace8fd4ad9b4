// Makes examples/demo.strdef: the string definitions of a Vard-5 climate chamber controller,
// nested in blocks (menus, settings, measurement, alarms and errors, units, messages, service),
// about half of them translated to German.
//
//   make_demo OUTPUT.strdef
//
// The output depends on nothing but this file, so the committed demo.strdef is exactly what
// this program writes (a test checks that).
//
// Texts use the device's own characters: the menu arrows ▲ ► ▼ ◄, the selection marks « »,
// ↔ (shown as a check mark), ↕, the wildcard □ (a digit filled in at run time), ° ± ² µ × ≈ ♪ ©,
// and the control codes \b (following text inverted) and \a (back to normal).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"

namespace {

using quorvel::BlockTree;
using quorvel::StringDef;
using quorvel::StringDefTable;
using quorvel::fromUtf8;

// How far the German translation has come for one string.
enum State { NONE, DRAFT, DONE };

// One string as written in the lists below. The brace lists fill the fields by position, and name,
// text, german and note share one type, so swapping two of them would still compile and put the
// wrong text in each place. The pointers own nothing: whatever they point to must live until
// DemoBuilder::add has returned.
struct Entry {
    const char* name;
    // Holds UTF-8 bytes for fromUtf8, so the source and the compiler's execution character set
    // both have to be UTF-8 for characters such as ► or ü to arrive intact.
    const char* text;     // English default text
    const char* german;   // translation, or nullptr
    // Only DONE makes a difference to what add stores; DRAFT and NONE both end up as 0, whether or
    // not a German text is given.
    State state;
    const char* note;     // description for translators, or nullptr
};

// Puts each string in two places: its definition in the table under the id, and an item with its
// name and the same id in the tree. Blocks exist in the tree alone. Both containers are held by
// reference and must outlive the builder.
class DemoBuilder {
public:
    DemoBuilder(BlockTree& tree, StringDefTable& table) : tree_(tree), table_(table) {}

    // Passes 0 where add passes a string id. The ids given out here start at 1, so no string
    // shares the 0 of the blocks. The returned item is the parent for whatever goes inside, which
    // is why a block has to be made before its contents.
    BlockTree::Item block(BlockTree::Item parent, const char* label) {
        return tree_.insertLast(parent, fromUtf8(label), 0);
    }

    // Adds the entries as strings of the block, with ids counting up from firstId.
    void strings(BlockTree::Item parent, uint16_t firstId, const std::vector<Entry>& entries) {
        // The id comes from the position in the list: the third entry of a list starting at 300
        // gets 302. Inserting or removing an entry in the middle renumbers all that follow it in
        // that list, and a list that grows too long runs into the ids of another block. Nothing
        // here checks for either.
        uint16_t id = firstId;
        for (const Entry& e : entries) add(parent, id++, e);
    }

    // Fills the definition first and the tree item last, because the item takes its label from
    // def.name. The table is keyed by id, so an id may be given out once only; a second use would
    // leave two tree items sharing one definition.
    void add(BlockTree::Item parent, uint16_t id, const Entry& e) {
        StringDef& def = table_.findOrInsert(id);
        def.name = fromUtf8(e.name);
        def.defaultText = fromUtf8(e.text);
        if (e.german) def.translation = fromUtf8(e.german);
        // PRG_EDIT (DRAFT) and PRG_END_ACTION (NONE) both keep their German text but get 0 here,
        // while MENU_TITLE (DONE) gets 15.
        def.translated = e.state == DONE ? 15 : 0;
        if (e.note) def.description = fromUtf8(e.note);
        // The item goes behind those already in the block, so the order of the calls is the order
        // in the tree, independent of the ids.
        tree_.insertLast(parent, def.name, id);
    }

private:
    BlockTree& tree_;
    StringDefTable& table_;
};

// Fills a number into the pattern, which must hold exactly one %d, since n is the only argument
// passed. snprintf cuts results longer than 255 characters; the longest made here, IF_BAUD_115200,
// has 14.
std::string format(const char* pattern, int n) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Builds the menu blocks with ids 100 to 109, 120 to 139 and 150 to 157. The gaps between the
// ranges leave room to append entries without moving the ids of other blocks.
void buildMenus(DemoBuilder& b, BlockTree::Item top) {
    auto menus = b.block(top, "Menus");
    auto main = b.block(menus, "Main menu");
    // The notes carry length limits that nothing here enforces, so a new text has to be counted by
    // hand: Einstellungen ► takes 15 characters of the 16 its note allows.
    b.strings(main, 100, {
        {"MENU_TITLE", "Main menu", "Hauptmenü", DONE, "Title line of the main menu, max. 16 characters"},
        {"MENU_PROGRAM", "Program ►", "Programm ►", DONE, "Opens the program submenu; keep the arrow"},
        {"MENU_MANUAL", "Manual mode ►", "Handbetrieb ►", DONE, nullptr},
        {"MENU_MEASURE", "Measured values ►", "Messwerte ►", DONE, nullptr},
        {"MENU_ALARMS", "Alarms ►", "Alarme ►", DONE, nullptr},
        {"MENU_SETTINGS", "Settings ►", "Einstellungen ►", DONE, "Max. 16 characters including the arrow"},
        {"MENU_SERVICE", "Service ►", "Service ►", DONE, "Only shown with the service code"},
        {"MENU_INFO", "Device info ►", "Geräteinfo ►", DONE, nullptr},
        {"MENU_BACK", "◄ Back", "◄ Zurück", DONE, "First line of every submenu"},
        {"MENU_SCROLL_HINT", "↕ select  ► open", "↕ wählen  ► öffnen", DONE,
         "Bottom line hint; two spaces between the parts"},
    });
    auto program = b.block(menus, "Program menu");
    // The 20 entries fill 120 to 139, which leaves ten free ids before manual mode at 150.
    // Programm bearbeiten ► counts 21 characters against the 20 in its note and stands as DRAFT.
    b.strings(program, 120, {
        {"PRG_TITLE", "Program", "Programm", DONE, nullptr},
        {"PRG_START", "Start program", "Programm starten", DONE, nullptr},
        {"PRG_STOP", "Stop program", "Programm stoppen", DONE, nullptr},
        {"PRG_PAUSE", "Pause", "Pause", DONE, nullptr},
        {"PRG_CONTINUE", "Continue", "Fortsetzen", DONE, nullptr},
        {"PRG_EDIT", "Edit program ►", "Programm bearbeiten ►", DRAFT, "Too long in German? max. 20 characters"},
        {"PRG_NEW", "New program", "Neues Programm", DONE, nullptr},
        {"PRG_DELETE", "Delete program", "Programm löschen", DONE, nullptr},
        {"PRG_COPY", "Copy program", "Programm kopieren", DONE, nullptr},
        {"PRG_SEGMENT", "Segment □□", "Abschnitt □□", DONE, "□□ is replaced by the segment number"},
        {"PRG_SEGMENTS", "Segments: □□", "Abschnitte: □□", DONE, nullptr},
        {"PRG_RAMP", "Ramp", "Rampe", DONE, "A segment that changes the set point over time"},
        {"PRG_HOLD", "Hold", "Halten", DONE, "A segment that keeps the set point"},
        {"PRG_LOOP", "Repeat □□ ×", "□□ × wiederholen", DONE, "Number of repetitions, e.g. Repeat 12 ×"},
        {"PRG_END_ACTION", "At program end", "Bei Programmende", NONE, nullptr},
        {"PRG_END_OFF", "Switch off", "Ausschalten", NONE, nullptr},
        {"PRG_END_HOLD", "Hold last value", nullptr, NONE, nullptr},
        {"PRG_RUNTIME", "Run time", "Laufzeit", DONE, nullptr},
        {"PRG_REMAINING", "Remaining", "Restzeit", DONE, nullptr},
        {"PRG_RUNNING", "\bRUNNING\a", "\bLÄUFT\a", DONE, "Shown inverted; keep the control codes around the word"},
    });
    auto manual = b.block(menus, "Manual mode");
    b.strings(manual, 150, {
        {"MAN_TITLE", "Manual mode", "Handbetrieb", DONE, nullptr},
        {"MAN_SETPOINT_T", "Set point temp.", "Sollwert Temp.", DONE, "Abbreviation allowed"},
        {"MAN_SETPOINT_H", "Set point humidity", "Sollwert Feuchte", DONE, nullptr},
        {"MAN_FAN", "Fan speed", "Lüfterdrehzahl", DONE, nullptr},
        {"MAN_LIGHT", "Chamber light", "Innenbeleuchtung", DRAFT, nullptr},
        {"MAN_ON", "On", "Ein", DONE, nullptr},
        {"MAN_OFF", "Off", "Aus", DONE, nullptr},
        {"MAN_ADJUST", "▲▼ adjust  ↔ accept", "▲▼ ändern  ↔ übernehmen", DONE,
         "↔ is drawn as a check mark on the device"},
    });
}

// Builds a block for each group of settings, with ids from 300 to 407. The Interfaces block holds
// no strings of its own, just one block per interface, and the serial one gets a further block for
// its baud rates.
void buildSettings(DemoBuilder& b, BlockTree::Item top) {
    auto settings = b.block(top, "Settings");
    auto display = b.block(settings, "Display");
    b.strings(display, 300, {
        {"SET_TITLE", "Settings", "Einstellungen", DONE, nullptr},
        {"SET_LANGUAGE", "Language", "Sprache", DONE, nullptr},
        {"SET_LANG_NAME", "English", "Deutsch", DONE, "The name of THIS language, in this language"},
        {"SET_BRIGHTNESS", "Brightness", "Helligkeit", DONE, nullptr},
        {"SET_CONTRAST", "Contrast", "Kontrast", DONE, nullptr},
        {"SET_BACKLIGHT", "Backlight off after", "Licht aus nach", DONE, nullptr},
        {"SET_NEVER", "never", "nie", DONE, nullptr},
        {"SET_VALUE_SELECT", "« □□□ »", nullptr, NONE, "A value chosen with ◄ and ►; do not translate"},
        {"SET_DECIMALS", "Decimal places", "Nachkommastellen", DONE, nullptr},
        {"SET_TEMP_UNIT", "Temperature unit", "Temperatureinheit", DONE, nullptr},
    });
    auto sound = b.block(settings, "Sound");
    b.strings(sound, 320, {
        {"SET_SOUND", "♪ Sound", "♪ Ton", DONE, nullptr},
        {"SET_KEY_CLICK", "Key click ♪", "Tastenklick ♪", DONE, nullptr},
        {"SET_ALARM_TONE", "Alarm tone", "Alarmton", DONE, nullptr},
        {"SET_VOLUME", "Volume", "Lautstärke", DRAFT, nullptr},
        {"SET_TONE_TEST", "Test ♪♪♪", "Test ♪♪♪", NONE, nullptr},
    });
    auto clock = b.block(settings, "Date and time");
    b.strings(clock, 340, {
        {"SET_DATE", "Date", "Datum", DONE, nullptr},
        {"SET_TIME", "Time", "Uhrzeit", DONE, nullptr},
        {"SET_DATE_FORMAT", "Date format", "Datumsformat", DONE, nullptr},
        {"SET_DATE_DMY", "DD.MM.YYYY", "TT.MM.JJJJ", DONE, "Format pattern as shown to the user"},
        {"SET_DATE_MDY", "MM/DD/YYYY", "MM/TT/JJJJ", DONE, nullptr},
        {"SET_DATE_ISO", "YYYY-MM-DD", "JJJJ-MM-TT", DONE, nullptr},
        {"SET_24H", "24-hour clock", "24-Stunden-Anzeige", NONE, nullptr},
        {"SET_DST", "Daylight saving time", "Sommerzeit", DONE, nullptr},
    });
    auto iface = b.block(settings, "Interfaces");
    auto serial = b.block(iface, "RS-485");
    b.strings(serial, 360, {
        {"IF_RS485", "RS-485", nullptr, NONE, "Name of the interface; do not translate"},
        {"IF_ADDRESS", "Bus address", "Busadresse", DONE, nullptr},
        {"IF_BAUD", "Baud rate", "Baudrate", DONE, nullptr},
        {"IF_PARITY", "Parity", "Parität", DONE, nullptr},
        {"IF_PARITY_NONE", "none", "keine", DONE, nullptr},
        {"IF_PARITY_EVEN", "even", "gerade", DONE, nullptr},
        {"IF_PARITY_ODD", "odd", "ungerade", DONE, nullptr},
        {"IF_PROTOCOL", "Protocol", "Protokoll", NONE, nullptr},
    });
    auto lan = b.block(iface, "Ethernet");
    b.strings(lan, 380, {
        {"IF_ETHERNET", "Ethernet", nullptr, NONE, nullptr},
        {"IF_DHCP", "Address via DHCP", "Adresse per DHCP", DONE, nullptr},
        {"IF_IP", "IP address", "IP-Adresse", DONE, nullptr},
        {"IF_MASK", "Subnet mask", "Subnetzmaske", DONE, nullptr},
        {"IF_GATEWAY", "Gateway", nullptr, NONE, nullptr},
        {"IF_LINK_UP", "Link ↔", "Verbindung ↔", DONE, "↔ is the check mark: the link is up"},
        {"IF_LINK_DOWN", "No link", "Keine Verbindung", DRAFT, nullptr},
    });
    // Baud rates as selectable values.
    auto rates = b.block(serial, "Baud rates");
    // The element type is int because 57600 would still fit in 16 bits but 115200 would not.
    const int baud[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    uint16_t id = 400;
    for (int rate : baud) {
        // text and name are named variables so that the pointers in the Entry stay valid during
        // add. For 9600 they hold 9600 Bd and IF_BAUD_9600, under id 403.
        std::string text = format("%d Bd", rate);
        std::string name = format("IF_BAUD_%d", rate);
        b.add(rates, id++, {name.c_str(), text.c_str(), nullptr, NONE, "Do not translate"});
    }
}

// Builds the strings for measured values (500 to 519), the data export (680 to 693) and eight
// channels computed in a loop (530 to 604). In the tree the export block stands before the
// channels although its ids are higher.
void buildMeasurement(DemoBuilder& b, BlockTree::Item top) {
    auto measure = b.block(top, "Measurement");
    b.strings(measure, 500, {
        {"MEAS_TITLE", "Measured values", "Messwerte", DONE, nullptr},
        {"MEAS_TEMP", "Temperature", "Temperatur", DONE, nullptr},
        {"MEAS_HUMIDITY", "Rel. humidity", "Rel. Feuchte", DONE, nullptr},
        {"MEAS_SETPOINT", "Set point", "Sollwert", DONE, nullptr},
        {"MEAS_ACTUAL", "Actual value", "Istwert", DONE, nullptr},
        {"MEAS_DEVIATION", "Deviation ±", "Abweichung ±", DONE, nullptr},
        {"MEAS_APPROX", "≈ □□.□ °C", nullptr, NONE, "Estimated value while the sensor settles"},
        {"MEAS_TREND_UP", "▲ rising", "▲ steigend", DONE, nullptr},
        {"MEAS_TREND_DOWN", "▼ falling", "▼ fallend", DONE, nullptr},
        {"MEAS_STABLE", "stable", "stabil", DONE, nullptr},
        {"MEAS_MIN", "Minimum", "Minimum", NONE, nullptr},
        {"MEAS_MAX", "Maximum", "Maximum", NONE, nullptr},
        {"MEAS_AVG", "Average", "Mittelwert", DONE, nullptr},
        {"MEAS_RESET_MINMAX", "Reset min./max.", "Min./Max. zurücksetzen", DONE, nullptr},
        {"MEAS_DEWPOINT", "Dew point", "Taupunkt", DONE, nullptr},
        {"MEAS_PRESSURE", "Pressure", "Druck", DONE, nullptr},
        {"MEAS_CONDUCTIVITY", "Water conductivity", "Wasserleitfähigkeit", DRAFT,
         "Conductivity of the humidifier water in µS/cm"},
        {"MEAS_AREA", "Shelf area", "Stellfläche", NONE, "Usable shelf area in m²"},
        {"MEAS_LOGGING", "Logging every", "Aufzeichnung alle", DONE, nullptr},
        {"MEAS_LOG_FULL", "Log memory full", "Messwertspeicher voll", DONE, nullptr},
    });
    auto exportBlock = b.block(measure, "Data export");
    b.strings(exportBlock, 680, {
        {"EXP_TITLE", "Data export", "Datenexport", DONE, nullptr},
        {"EXP_USB", "Export to USB stick", "Export auf USB-Stick", DRAFT, nullptr},
        {"EXP_NO_STICK", "No USB stick found", nullptr, NONE, nullptr},
        {"EXP_RANGE", "Time range", nullptr, NONE, nullptr},
        {"EXP_LAST_24H", "Last 24 h", nullptr, NONE, nullptr},
        {"EXP_LAST_7D", "Last 7 days", nullptr, NONE, nullptr},
        {"EXP_ALL", "All data", nullptr, NONE, nullptr},
        {"EXP_FORMAT", "File format", nullptr, NONE, nullptr},
        {"EXP_CSV", "CSV (;)", nullptr, NONE, "Semicolon-separated values"},
        {"EXP_PROGRESS", "Exporting □□□ %", nullptr, NONE, "Progress in percent"},
        {"EXP_DONE", "Export finished ↔", nullptr, NONE, nullptr},
        {"EXP_FAILED", "Export failed", nullptr, NONE, nullptr},
        {"EXP_REMOVE", "Stick may be removed", nullptr, NONE, nullptr},
        {"EXP_FREE", "Free: □□□□ MB", nullptr, NONE, nullptr},
    });
    // One block per sensor channel, with the same strings for each.
    auto channels = b.block(measure, "Channels");
    // Each channel has a range of ten ids and uses the first five, so channel 3 takes 550 to 554.
    // At most 15 channels fit: a 16th would start at 680, the first id of the data export.
    for (int ch = 1; ch <= 8; ++ch) {
        auto block = b.block(channels, format("Channel %d", ch).c_str());
        const uint16_t base = static_cast<uint16_t>(520 + 10 * ch);
        const std::string n = std::to_string(ch);
        const State state = ch <= 4 ? DONE : ch == 5 ? DRAFT : NONE;
        // These arrays own the characters and the entries below only point into them, so they have
        // to live until the inner loop ends.
        const std::string names[5] = {"CH" + n + "_NAME", "CH" + n + "_ALARM_HIGH", "CH" + n + "_ALARM_LOW",
                                      "CH" + n + "_OFFSET", "CH" + n + "_SENSOR_BREAK"};
        const std::string texts[5] = {"Channel " + n, "Ch. " + n + " high alarm", "Ch. " + n + " low alarm",
                                      "Ch. " + n + " offset ±", "Ch. " + n + " sensor break"};
        const std::string german[5] = {"Kanal " + n, "K. " + n + " Alarm hoch", "K. " + n + " Alarm tief",
                                       "K. " + n + " Offset ±", "K. " + n + " Fühlerbruch"};
        // The index ties the three arrays and the id together, so a new order has to be applied to
        // all three. Channel 3 with i = 1 gives id 551, CH3_ALARM_HIGH, Ch. 3 high alarm and K. 3
        // Alarm hoch. For channels 6 to 8 the German text is dropped and nullptr passed, while
        // channel 5 keeps it with a 0 in translated.
        for (int i = 0; i < 5; ++i)
            b.add(block, static_cast<uint16_t>(base + i),
                  {names[i].c_str(), texts[i].c_str(), state == NONE ? nullptr : german[i].c_str(), state,
                   i == 0 ? "Channel name shown in the measurement list" : nullptr});
    }
}

// Builds the alarms (700 to 714), the error codes (730 to 759) and the help texts (780 to 784).
// The error strings are put together in a loop and not passed to strings, because their names and
// texts repeat the code.
void buildAlarms(DemoBuilder& b, BlockTree::Item top) {
    auto alarms = b.block(top, "Alarms and errors");
    auto alarmBlock = b.block(alarms, "Alarms");
    // The control codes count as characters of the stored text: TEMP. TOO HIGH shows 14
    // characters, and the \b and \a around it make 16 code units.
    b.strings(alarmBlock, 700, {
        {"ALM_TITLE", "Alarms", "Alarme", DONE, nullptr},
        {"ALM_NONE", "No active alarms ↔", "Keine aktiven Alarme ↔", DONE, nullptr},
        {"ALM_ACK", "Acknowledge", "Quittieren", DONE, nullptr},
        {"ALM_ACK_ALL", "Acknowledge all", "Alle quittieren", DONE, nullptr},
        {"ALM_HISTORY", "Alarm history ►", "Alarmverlauf ►", DONE, nullptr},
        {"ALM_TEMP_HIGH", "\bTEMP. TOO HIGH\a", "\bTEMP. ZU HOCH\a", DONE, "Inverted; max. 16 characters"},
        {"ALM_TEMP_LOW", "\bTEMP. TOO LOW\a", "\bTEMP. ZU TIEF\a", DONE, "Inverted; max. 16 characters"},
        {"ALM_HUM_HIGH", "Humidity too high", "Feuchte zu hoch", DONE, nullptr},
        {"ALM_HUM_LOW", "Humidity too low", "Feuchte zu niedrig", DONE, nullptr},
        {"ALM_DOOR", "Door open", "Tür offen", DONE, nullptr},
        {"ALM_WATER", "Refill water tank", "Wassertank auffüllen", DONE, nullptr},
        {"ALM_FILTER", "Replace air filter", "Luftfilter wechseln", DRAFT, nullptr},
        {"ALM_POWER_FAIL", "Power failure at\r\n□□:□□ for □□□ min", "Netzausfall um\r\n□□:□□ für □□□ min", DONE,
         "Two lines; the wildcards are the time and the duration"},
        {"ALM_LIMIT_BAND", "Limit band ±□.□ K", "Toleranzband ±□.□ K", DONE, nullptr},
        {"ALM_DELAY", "Alarm delay", "Alarmverzögerung", NONE, nullptr},
    });
    // Error codes: the device shows the code and a short text.
    auto errors = b.block(alarms, "Errors");
    // name holds the bare code, which the loop below puts in front of both texts, so the texts
    // here must not contain it. The codes run in rising order without a gap, and the ids depend on
    // that order.
    const Entry errorTexts[] = {
        {"E01", "Sensor 1 defective", "Fühler 1 defekt", DONE, nullptr},
        {"E02", "Sensor 2 defective", "Fühler 2 defekt", DONE, nullptr},
        {"E03", "Humidity sensor defective", "Feuchtefühler defekt", DONE, nullptr},
        {"E04", "Overtemperature cut-out", "Übertemperatur-Abschaltung", DONE, "Safety cut-out tripped"},
        {"E05", "Heater fault", "Heizungsstörung", DONE, nullptr},
        {"E06", "Compressor fault", "Verdichterstörung", DONE, nullptr},
        {"E07", "Compressor high pressure", "Verdichter Hochdruck", DRAFT, nullptr},
        {"E08", "Compressor low pressure", nullptr, NONE, nullptr},
        {"E09", "Fan fault", "Lüfterstörung", DONE, nullptr},
        {"E10", "Humidifier fault", "Befeuchterstörung", DONE, nullptr},
        {"E11", "Water tank empty", "Wassertank leer", DONE, nullptr},
        {"E12", "Drain blocked", "Ablauf verstopft", NONE, nullptr},
        {"E13", "Door contact fault", "Türkontakt gestört", DONE, nullptr},
        {"E14", "Clock battery low", "Uhrenbatterie schwach", DONE, nullptr},
        {"E15", "Program memory error", "Programmspeicherfehler", DONE, nullptr},
        {"E16", "Parameter memory error", "Parameterspeicherfehler", DONE, nullptr},
        {"E17", "Calibration data lost", nullptr, NONE, "Contact service"},
        {"E18", "Bus communication lost", "Buskommunikation unterbrochen", DRAFT, nullptr},
        {"E19", "Network error", "Netzwerkfehler", DONE, nullptr},
        {"E20", "Log memory error", "Messwertspeicher-Fehler", NONE, nullptr},
        {"E21", "Supply voltage too low", "Versorgungsspannung zu niedrig", DONE, nullptr},
        {"E22", "Supply voltage too high", "Versorgungsspannung zu hoch", DONE, nullptr},
        {"E23", "Internal temperature too high", nullptr, NONE, nullptr},
        {"E24", "Firmware update failed", "Firmware-Update fehlgeschlagen", DONE, nullptr},
        {"E25", "Light fault", nullptr, NONE, nullptr},
        {"E26", "Set point out of range", "Sollwert außerhalb des Bereichs", DONE, nullptr},
        {"E27", "Segment time too short", nullptr, NONE, nullptr},
        {"E28", "Ramp too steep (> □□ K/min)", "Rampe zu steil (> □□ K/min)", DONE, nullptr},
        {"E29", "Service interval expired", "Wartungsintervall abgelaufen", DONE, nullptr},
        {"E30", "Unknown error", "Unbekannter Fehler", DONE, nullptr},
    };
    // E01 gets 730 and E30 gets 759, so the id is the code number plus 729. A code left out of the
    // array would break that for those after it. Another 20 codes fit before the help texts at
    // 780.
    uint16_t id = 730;
    for (const Entry& e : errorTexts) {
        std::string name = std::string("ERR_") + e.name;
        std::string text = std::string(e.name) + " " + e.text;
        // german stays empty when there is no translation, as in E08. The call then passes nullptr
        // and not the empty string, because add would otherwise store an empty translation instead
        // of leaving the field alone.
        std::string german = e.german ? std::string(e.name) + " " + e.german : std::string();
        b.add(errors, id++, {name.c_str(), text.c_str(), e.german ? german.c_str() : nullptr, e.state,
                             e.note ? e.note : "Error code and text; keep the code in front"});
    }
    auto help = b.block(errors, "Help texts");
    // These ids follow the position in the list, not the error code: HELP_E04 is 781 while E04
    // itself is 733. The lines are broken by hand with \r\n inside the text.
    b.strings(help, 780, {
        {"HELP_E01", "Check the sensor cable.\r\nCall service if the\r\nerror stays.",
         "Fühlerkabel prüfen.\r\nService rufen, wenn\r\nder Fehler bleibt.", DONE, "Three lines of 20 characters"},
        {"HELP_E04", "Let the chamber cool\r\ndown, then press ↔.", "Kammer abkühlen\r\nlassen, dann ↔ drücken.",
         DONE, nullptr},
        {"HELP_E11", "Fill the tank with\r\ndistilled water\r\n(< 20 µS/cm).",
         "Tank mit destilliertem\r\nWasser füllen\r\n(< 20 µS/cm).", DRAFT, nullptr},
        {"HELP_E14", "Replace the CR2032\r\nbattery behind the\r\nfront panel.", nullptr, NONE, nullptr},
        {"HELP_GENERIC", "Note the error code\r\nand call service.", "Fehlercode notieren\r\nund Service rufen.",
         DONE, nullptr},
    });
}

// Builds the flat list of units, ids 900 to 924. Four of them have a German text (%rh, h, days and
// rpm); the other 21 pass nullptr and are stored without one.
void buildUnits(DemoBuilder& b, BlockTree::Item top) {
    auto units = b.block(top, "Units");
    b.strings(units, 900, {
        {"UNIT_DEG_C", "°C", nullptr, NONE, "Degrees Celsius"},
        {"UNIT_DEG_F", "°F", nullptr, NONE, "Degrees Fahrenheit"},
        {"UNIT_KELVIN", "K", nullptr, NONE, "Kelvin, used for temperature differences"},
        {"UNIT_RH", "%rh", "% r.F.", DONE, "Relative humidity"},
        {"UNIT_BAR", "bar", nullptr, NONE, nullptr},
        {"UNIT_MBAR", "mbar", nullptr, NONE, nullptr},
        {"UNIT_HPA", "hPa", nullptr, NONE, nullptr},
        {"UNIT_PSI", "psi", nullptr, NONE, nullptr},
        {"UNIT_US_CM", "µS/cm", nullptr, NONE, "Microsiemens per centimetre"},
        {"UNIT_M2", "m²", nullptr, NONE, nullptr},
        {"UNIT_MM2", "mm²", nullptr, NONE, nullptr},
        {"UNIT_UM", "µm", nullptr, NONE, nullptr},
        {"UNIT_K_MIN", "K/min", nullptr, NONE, nullptr},
        {"UNIT_SECONDS", "s", nullptr, NONE, nullptr},
        {"UNIT_MINUTES", "min", nullptr, NONE, nullptr},
        {"UNIT_HOURS", "h", "Std.", DONE, nullptr},
        {"UNIT_DAYS", "days", "Tage", DONE, nullptr},
        {"UNIT_PERCENT", "%", nullptr, NONE, nullptr},
        {"UNIT_RPM", "rpm", "U/min", DONE, "Revolutions per minute"},
        {"UNIT_VOLT", "V", nullptr, NONE, nullptr},
        {"UNIT_WATT", "W", nullptr, NONE, nullptr},
        {"UNIT_KWH", "kWh", nullptr, NONE, nullptr},
        {"UNIT_LITRE", "l", nullptr, NONE, nullptr},
        {"UNIT_TIMES", "×", nullptr, NONE, "Multiplication sign after a repeat count"},
        {"UNIT_PLUSMINUS", "±", nullptr, NONE, nullptr},
    });
}

// Builds the status messages (1100 to 1111), questions (1130 to 1135) and notifications (1150 to
// 1161). Each group has its own block, and the Messages block above them holds no strings itself.
void buildMessages(DemoBuilder& b, BlockTree::Item top) {
    auto messages = b.block(top, "Messages");
    auto status = b.block(messages, "Status");
    b.strings(status, 1100, {
        {"MSG_WAIT", "Please wait...", "Bitte warten...", DONE, nullptr},
        {"MSG_SAVING", "Saving...", "Speichern...", DONE, nullptr},
        {"MSG_SAVED", "Saved ↔", "Gespeichert ↔", DONE, nullptr},
        {"MSG_LOADING", "Loading...", "Laden...", DONE, nullptr},
        {"MSG_DONE", "Done", "Fertig", DONE, nullptr},
        {"MSG_CANCELLED", "Cancelled", "Abgebrochen", DONE, nullptr},
        {"MSG_HEATING", "Heating up", "Aufheizen", DONE, nullptr},
        {"MSG_COOLING", "Cooling down", "Abkühlen", DONE, nullptr},
        {"MSG_DEFROST", "Defrosting", "Abtauen", DRAFT, nullptr},
        {"MSG_STANDBY", "Standby", "Bereitschaft", NONE, nullptr},
        {"MSG_LOCKED", "Keys locked", "Tasten gesperrt", DONE, nullptr},
        {"MSG_UNLOCK_HINT", "Hold ▲ and ▼ for 3 s", "▲ und ▼ 3 s halten", DONE, nullptr},
    });
    auto confirm = b.block(messages, "Questions");
    // ASK_YES_NO and ASK_NO_YES are one prompt with the mark on either answer. With the padding
    // both are 11 characters wide in English and 12 in German, so the words keep their columns
    // when the mark moves. A change to one needs the same change in the other.
    b.strings(confirm, 1130, {
        {"ASK_DELETE", "Really delete?", "Wirklich löschen?", DONE, nullptr},
        {"ASK_OVERWRITE", "Overwrite program □□?", "Programm □□ überschreiben?", DONE, nullptr},
        {"ASK_STOP", "Stop the running\r\nprogram?", "Laufendes Programm\r\nstoppen?", DONE, nullptr},
        {"ASK_FACTORY", "Restore factory\r\nsettings?", "Werkseinstellungen\r\nwiederherstellen?", DRAFT, nullptr},
        {"ASK_YES_NO", "«Yes»   No ", "«Ja»   Nein ", DONE,
         "The chosen answer stands in « »; keep the spaces so that both lines have the same width"},
        {"ASK_NO_YES", " Yes   «No»", " Ja   «Nein»", DONE, nullptr},
    });
    auto notify = b.block(messages, "Notifications");
    b.strings(notify, 1150, {
        {"NTF_TITLE", "Notifications", "Benachrichtigungen", DRAFT, nullptr},
        {"NTF_EMAIL", "E-mail on alarm", nullptr, NONE, nullptr},
        {"NTF_RECIPIENT", "Recipient □", nullptr, NONE, "Recipient number 1 to 4"},
        {"NTF_TEST", "Send test message", nullptr, NONE, nullptr},
        {"NTF_SENT", "Message sent ↔", nullptr, NONE, nullptr},
        {"NTF_SEND_FAILED", "Sending failed", nullptr, NONE, nullptr},
        {"NTF_SERVER", "Mail server", nullptr, NONE, nullptr},
        {"NTF_PORT", "Port", nullptr, NONE, nullptr},
        {"NTF_RELAY", "Alarm relay", "Alarmrelais", DONE, nullptr},
        {"NTF_RELAY_INVERT", "Relay inverted", nullptr, NONE, nullptr},
        {"NTF_BUZZER", "Buzzer ♪", "Summer ♪", DONE, nullptr},
        {"NTF_MUTE", "Mute for □□ min", nullptr, NONE, nullptr},
    });
    // A block kept for texts of the next release; empty for now.
    b.block(messages, "Reserved");
}

// Builds the service strings (1300 to 1314) and, inside the same block, calibration (1360 to 1371)
// and device info (1330 to 1335). The service strings stand in front of both inner blocks in the
// tree.
void buildService(DemoBuilder& b, BlockTree::Item top) {
    auto service = b.block(top, "Service");
    b.strings(service, 1300, {
        {"SVC_TITLE", "Service", nullptr, NONE, "Service menu: English only"},
        {"SVC_CODE", "Enter code: □□□□", nullptr, NONE, nullptr},
        {"SVC_CALIBRATE", "Calibrate ►", nullptr, NONE, nullptr},
        {"SVC_CAL_POINT", "Cal. point □ of □", nullptr, NONE, nullptr},
        {"SVC_CAL_REF", "Reference value", nullptr, NONE, nullptr},
        {"SVC_CAL_DONE", "Calibration saved", nullptr, NONE, nullptr},
        {"SVC_HOURS", "Operating hours", "Betriebsstunden", DONE, "Also shown to the user in Device info"},
        {"SVC_COMPRESSOR_H", "Compressor hours", nullptr, NONE, nullptr},
        {"SVC_HEATER_CYCLES", "Heater cycles", nullptr, NONE, nullptr},
        {"SVC_FACTORY_RESET", "Factory reset", "Werkseinstellungen", DONE, nullptr},
        {"SVC_SELFTEST", "Self-test", nullptr, NONE, nullptr},
        {"SVC_TEST_DISPLAY", "Display test □□□□□□□□", nullptr, NONE, nullptr},
        {"SVC_TEST_KEYS", "Key test: press all", nullptr, NONE, nullptr},
        {"SVC_TEST_RELAYS", "Relay test", nullptr, NONE, nullptr},
        {"SVC_FW_UPDATE", "Firmware update", "Firmware-Update", DONE, nullptr},
    });
    // Created before Device info and so listed before it, though its ids are higher: the order of
    // calls sets the tree, the first id given to strings sets the numbers.
    auto calibration = b.block(service, "Calibration");
    b.strings(calibration, 1360, {
        {"CAL_TITLE", "Calibration", nullptr, NONE, nullptr},
        {"CAL_SENSOR", "Sensor □", nullptr, NONE, nullptr},
        {"CAL_ONE_POINT", "1-point (offset)", nullptr, NONE, nullptr},
        {"CAL_TWO_POINT", "2-point (offset, gain)", nullptr, NONE, nullptr},
        {"CAL_GAIN", "Gain ×□.□□□", nullptr, NONE, nullptr},
        {"CAL_OFFSET", "Offset ±□.□□ K", nullptr, NONE, nullptr},
        {"CAL_STABILISE", "Wait until stable ≈", nullptr, NONE, "Shown while the reading settles"},
        {"CAL_ACCEPT", "↔ accept  ◄ back", nullptr, NONE, nullptr},
        {"CAL_OUT_OF_RANGE", "\bOUT OF RANGE\a", nullptr, NONE, "Inverted"},
        {"CAL_DUE", "Calibration due", "Kalibrierung fällig", DONE, "Also shown to the user"},
        {"CAL_LAST", "Last calibration", nullptr, NONE, nullptr},
        {"CAL_NEXT", "Next calibration", nullptr, NONE, nullptr},
    });
    auto info = b.block(service, "Device info");
    b.strings(info, 1330, {
        {"INFO_TITLE", "Device info", "Geräteinfo", DONE, nullptr},
        {"INFO_MODEL", "Model", "Modell", DONE, nullptr},
        {"INFO_SERIAL", "Serial no.", "Seriennr.", DONE, nullptr},
        {"INFO_FIRMWARE", "Firmware", nullptr, NONE, nullptr},
        {"INFO_TEXTS", "Texts", "Texte", DONE, "Version of the texts and font loaded into the device"},
        {"INFO_COPYRIGHT", "© Vard Instruments", nullptr, NONE, "Do not translate"},
    });
}

}  // namespace

// Fills the tree and the table, encodes them and writes the result to the named file. Returns 0 on
// success or for --help, 1 when the file cannot be written and 2 for a wrong call.
int main(int argc, char** argv) {
    // "--help" or any other option is no file name to write the example to.
    if (argc != 2 || argv[1][0] == '-') {
        // argc is tested first because argv[1] is a null pointer when no argument is given, and a
        // string_view must not be made from that.
        const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
        (help ? std::cout : std::cerr) << "usage: make_demo OUTPUT.strdef (writes the example definition file)\n";
        return help ? 0 : 2;
    }
    BlockTree tree;
    StringDefTable table;
    table.format = 1;
    table.ver = 0x0102;
    DemoBuilder b(tree, table);
    // The build functions hang their blocks below top in the order they are called. Their id
    // ranges are fixed inside them, so changing the order of the calls moves blocks in the tree
    // but leaves the ids as they are.
    auto top = b.block(BlockTree::NONE, "Vard-5 system strings");
    buildMenus(b, top);
    buildSettings(b, top);
    buildMeasurement(b, top);
    buildAlarms(b, top);
    buildUnits(b, top);
    buildMessages(b, top);
    buildService(b, top);
    // A second top-level block: strings of the start screen.
    auto boot = b.block(BlockTree::NONE, "Start screen");
    // Ids 1 to 4 are the lowest in the table, so a walk in ascending id order meets these strings
    // first, while the tree has them in its last block.
    b.strings(boot, 1, {
        {"BOOT_WELCOME", "Vard-5 climate chamber", "Vard-5 Klimakammer", DONE, "First line after switching on"},
        {"BOOT_VERSION", "Version □.□□", nullptr, NONE, nullptr},
        {"BOOT_SELFTEST", "Self-test...", "Selbsttest...", DONE, nullptr},
        {"BOOT_READY", "Ready", "Bereit", DONE, nullptr},
    });

    // Encoding comes before the file is opened, so if it throws, an existing file keeps its
    // contents; opening with trunc empties it.
    const std::vector<uint8_t> bytes = quorvel::encodeDefinitions(tree, table);
    // Binary mode matters on Windows, where text mode would write each 0x0A byte as 0x0D 0x0A.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered and sets the stream's error state if that fails, so
    // the test has to come after it. The same test catches a failed open, after which write does
    // nothing.
    out.close();
    if (!out) {
        std::cerr << "make_demo: cannot write " << argv[1] << "\n";
        return 1;
    }
    // The calls above add 300 strings in 38 blocks. The definition count equals the number of
    // strings only while no id is given out twice, so a lower figure here points to overlapping
    // ranges.
    std::cout << "Wrote " << argv[1] << ": " << table.count() << " definitions, " << tree.size() << " tree items\n";
    return 0;
}
