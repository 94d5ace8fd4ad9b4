<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>quorvel::BudgetTracker</name>
    <message>
        <source>no file is open</source>
        <translation>keine Datei ist geöffnet</translation>
    </message>
</context>
<context>
    <name>quorvel::CAboutDlg</name>
    <message>
        <source>About Quorvel</source>
        <translation>Über Quorvel</translation>
    </message>
    <message>
        <source>Copyright (C) the makers of Vard-5</source>
        <translation>Copyright (C) die Hersteller von Vard-5</translation>
    </message>
    <message>
        <source>Quorvel, Version %1</source>
        <translation>Quorvel, Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quorvel::CQuorvelApp</name>
    <message>
        <source>Vard-5 text definition editor</source>
        <translation>Vard-5-Textdefinitionseditor</translation>
    </message>
    <message>
        <source>Definition file to open.</source>
        <translation>Zu öffnende Definitionsdatei.</translation>
    </message>
    <message>
        <source>Show the developer controls: names, moves, load, generation and the language file.</source>
        <translation>Die Entwicklerelemente zeigen: Namen, Verschieben, Laden, Erzeugen und die Sprachdatei.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe anzeigen.</translation>
    </message>
    <message>
        <source>Also use this reference file (*.strdef or *.po) in the translation memory; repeatable.</source>
        <translation>Auch diese Referenzdatei (*.strdef oder *.po) im Übersetzungsspeicher verwenden; wiederholbar.</translation>
    </message>
    <message>
        <source>Also use this glossary (*.tbx or *.csv) for the terms of the strings; repeatable.</source>
        <translation>Auch dieses Glossar (*.tbx oder *.csv) für die Begriffe der Strings verwenden; wiederholbar.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Start clean: no remembered font, folders, window, last file, find text, spelling languages or translation memory files, and nothing remembered from this run.</source>
        <translation>Unbelastet starten: keine gemerkte Schrift, keine Ordner, kein Fenster, keine letzte Datei, kein Suchtext, keine Rechtschreibsprachen oder Dateien des Übersetzungsspeichers, und nichts aus diesem Lauf wird gemerkt.</translation>
    </message>
    <message>
        <source>Only one file can be opened.</source>
        <translation>Es kann nur eine Datei geöffnet werden.</translation>
    </message>
    <message>
        <source>quorvel: %1
Try &apos;quorvel --help&apos; for more information.
</source>
        <translation>quorvel: %1
»quorvel --help« liefert weitere Informationen.
</translation>
    </message>
</context>
<context>
    <name>quorvel::CQuorvelDlg</name>
    <message>
        <source>Vard-5 text definition editor v1.1</source>
        <translation>Vard-5-Textdefinitionseditor v1.1</translation>
    </message>
    <message>
        <source>System strings</source>
        <translation>Systemstrings</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>Definition</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Standardtext</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Generate for src.</source>
        <translation>Für Quellen erzeugen</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>Special character</source>
        <translation>Sonder­zeichen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Translated</source>
        <translation>Übersetzt</translation>
    </message>
    <message>
        <source>copy →</source>
        <translation>kopieren →</translation>
    </message>
    <message>
        <source>Next to be translated</source>
        <translation>Nächster zu übersetzen</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Einpflegen</translation>
    </message>
    <message>
        <source>Export with font</source>
        <translation>Mit Schrift exportieren</translation>
    </message>
    <message>
        <source>Choose Font</source>
        <translation>Schrift wählen</translation>
    </message>
    <message>
        <source>Save for external</source>
        <translation>Für extern speichern</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>&amp;About Quorvel...</source>
        <translation>&amp;Über Quorvel …</translation>
    </message>
    <message>
        <source>Copy the default text</source>
        <translation>Standardtext übernehmen</translation>
    </message>
    <message>
        <source>Insert the special character</source>
        <translation>Sonderzeichen einfügen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>&amp;Budget of the selected item...</source>
        <translation>&amp;Budget des gewählten Eintrags …</translation>
    </message>
    <message>
        <source>Blocks and strings</source>
        <translation>Blöcke und Strings</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Preview on the device</source>
        <translation>Vorschau auf dem Gerät</translation>
    </message>
    <message>
        <source>Ctrl+Enter keeps it, marks it translated and goes on</source>
        <translation>Strg+Eingabe übernimmt sie, markiert sie als übersetzt und geht weiter</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Vard-5 text definition files (*.v5tx)</source>
        <translation>Vard-5-Textdefinitionsdateien (*.v5tx)</translation>
    </message>
    <message>
        <source>Wrote %1 (%2 bytes)</source>
        <translation>%1 geschrieben (%2 Bytes)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>Can&apos;t create file</source>
        <translation>Datei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Quorvel</source>
        <translation>Quorvel</translation>
    </message>
    <message>
        <source>Cannot open the Clipboard</source>
        <translation>Die Zwischenablage kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Unable to set Clipboard data, error: %1</source>
        <translation>Daten können nicht in die Zwischenablage gelegt werden, Fehler: %1</translation>
    </message>
    <message>
        <source>No more non-translated strings have been found.</source>
        <translation>Es wurden keine weiteren unübersetzten Strings gefunden.</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>String definition files (*.strdef)</source>
        <translation>Stringdefinitionsdateien (*.strdef)</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Saved beside this file earlier, to compare and merge: %1</source>
        <translation>Früher neben dieser Datei gespeichert, zum Vergleichen und Zusammenführen: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be saved where it is (%2): Save As (Ctrl+Shift+S) keeps your work elsewhere</source>
        <translation>„%1“ kann nicht an seinem Ort gespeichert werden (%2): Speichern unter (Strg+Umschalt+S) bewahrt Ihre Arbeit an anderer Stelle</translation>
    </message>
    <message>
        <source>Load &quot;%1&quot; again and give up the changes made since it was read?</source>
        <translation>„%1“ neu laden und die Änderungen seit dem Einlesen verwerfen?</translation>
    </message>
    <message>
        <source>The definitions could not be saved to &quot;%1&quot;.
Open &quot;%2&quot; without saving them?%3</source>
        <translation>Die Definitionen konnten nicht in „%1“ gespeichert werden.
„%2“ öffnen, ohne sie zu speichern?%3</translation>
    </message>
    <message>
        <source> They are kept for recovery: opening &quot;%1&quot; again offers them.</source>
        <translation> Sie werden zur Wiederherstellung aufbewahrt: Beim erneuten Öffnen von „%1“ werden sie angeboten.</translation>
    </message>
    <message>
        <source> They could not be kept for recovery either: they would be lost.</source>
        <translation> Sie konnten auch nicht zur Wiederherstellung aufbewahrt werden: Sie gingen verloren.</translation>
    </message>
    <message>
        <source>Saved &quot;%1&quot;</source>
        <translation>„%1“ gespeichert</translation>
    </message>
    <message>
        <source>Saved as &quot;%1&quot;</source>
        <translation>Gespeichert als „%1“</translation>
    </message>
    <message>
        <source>The definitions could not be saved to &quot;%1&quot;.
Close without saving them? %2</source>
        <translation>Die Definitionen konnten nicht in „%1“ gespeichert werden.
Schließen, ohne sie zu speichern? %2</translation>
    </message>
    <message>
        <source>They are kept for recovery when the file is next opened.</source>
        <translation>Sie werden zur Wiederherstellung aufbewahrt, bis die Datei das nächste Mal geöffnet wird.</translation>
    </message>
    <message>
        <source>They could not be kept for recovery either: closing now loses them.</source>
        <translation>Sie konnten auch nicht zur Wiederherstellung aufbewahrt werden: Wenn Sie jetzt schließen, gehen sie verloren.</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; could not be used: %2</source>
        <translation>Die Schrift „%1“ konnte nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>Open the file you worked on last?
%1</source>
        <translation>Die zuletzt bearbeitete Datei öffnen?
%1</translation>
    </message>
    <message>
        <source>block &quot;%1&quot;</source>
        <translation>Block „%1“</translation>
    </message>
    <message>
        <source>string %1</source>
        <translation>String %1</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (schreibgeschützt)</translation>
    </message>
    <message>
        <source>Unsaved work cannot be kept for recovery (%1): a crash would lose it</source>
        <translation>Ungespeicherte Arbeit kann nicht zur Wiederherstellung aufbewahrt werden (%1): Ein Absturz würde sie vernichten</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten verschieben</translation>
    </message>
    <message>
        <source>Move out of the block</source>
        <translation>Aus dem Block heraus verschieben</translation>
    </message>
    <message>
        <source>Move into the next block</source>
        <translation>In den nächsten Block verschieben</translation>
    </message>
    <message>
        <source>Puts the default text into the translation box</source>
        <translation>Setzt den Standardtext ins Übersetzungsfeld</translation>
    </message>
    <message>
        <source>Inserts the special character chosen in the list at the caret</source>
        <translation>Fügt das in der Liste gewählte Sonderzeichen an der Schreibmarke ein</translation>
    </message>
    <message>
        <source>Selects the next string of the tree</source>
        <translation>Wählt den nächsten String des Baums</translation>
    </message>
    <message>
        <source>Selects the next string that is not marked translated</source>
        <translation>Wählt den nächsten String, der nicht als übersetzt markiert ist</translation>
    </message>
    <message>
        <source>Merges a newer release of the definitions into this file</source>
        <translation>Führt eine neuere Ausgabe der Definitionen in diese Datei zusammen</translation>
    </message>
    <message>
        <source>Writes the texts with the chosen font into the file for the device</source>
        <translation>Schreibt die Texte mit der gewählten Schrift in die Datei für das Gerät</translation>
    </message>
    <message>
        <source>The font the device&apos;s glyphs are rendered from</source>
        <translation>Die Schrift, aus der die Glyphen des Geräts erzeugt werden</translation>
    </message>
    <message>
        <source>Copies the string&apos;s firmware symbol to the clipboard</source>
        <translation>Kopiert das Firmware-Symbol des Strings in die Zwischenablage</translation>
    </message>
    <message>
        <source>Blocks hold strings; Tab goes to the translation</source>
        <translation>Blöcke enthalten Strings; Tab geht zur Übersetzung</translation>
    </message>
    <message>
        <source>The selected string as the device shows it</source>
        <translation>Der gewählte String, wie das Gerät ihn zeigt</translation>
    </message>
    <message>
        <source>(inverted)</source>
        <translation>(invertiert)</translation>
    </message>
    <message>
        <source>(normal)</source>
        <translation>(normal)</translation>
    </message>
    <message>
        <source>(wildcard)</source>
        <translation>(Platzhalter)</translation>
    </message>
</context>
<context>
    <name>quorvel::ConcordanceWindow</name>
    <message>
        <source>Concordance</source>
        <translation>Konkordanz</translation>
    </message>
    <message>
        <source>Words to look for</source>
        <translation>Gesuchte Wörter</translation>
    </message>
    <message>
        <source>words of a default text</source>
        <translation>Wörter eines Standardtexts</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Standardtext</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>this file</source>
        <translation>diese Datei</translation>
    </message>
    <message>
        <source>  (not marked)</source>
        <translation>  (nicht markiert)</translation>
    </message>
    <message>
        <source>More than %1 strings hold it; the first are shown.</source>
        <translation>Mehr als %1 Strings enthalten es; die ersten werden angezeigt.</translation>
    </message>
    <message>
        <source>%1 string(s) hold it.</source>
        <translation>%1 String(s) enthalten es.</translation>
    </message>
</context>
<context>
    <name>quorvel::ConflictsWindow</name>
    <message>
        <source>(top level)</source>
        <translation>(oberste Ebene)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>header: %1</source>
        <translation>Kopf: %1</translation>
    </message>
    <message>
        <source>tree %1: %2</source>
        <translation>Baum %1: %2</translation>
    </message>
    <message>
        <source>Merge conflicts</source>
        <translation>Konflikte beim Zusammenführen</translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation>Konflikt</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Unsere</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Ihre</translation>
    </message>
    <message>
        <source>&amp;Keep the file&apos;s version</source>
        <translation>Fassung der Datei &amp;behalten</translation>
    </message>
    <message>
        <source>&amp;Use the other version</source>
        <translation>Andere Fassung &amp;übernehmen</translation>
    </message>
    <message>
        <source>No merge conflicts are left.</source>
        <translation>Es sind keine Konflikte mehr übrig.</translation>
    </message>
    <message>
        <source>%1 conflict(s) of the last merge in &quot;%2&quot;. The version in bold is the one the file holds; choose one and keep it or use the other.</source>
        <translation>%1 Konflikt(e) der letzten Zusammenführung in „%2“. Die fett gedruckte Fassung ist die der Datei; wählen Sie einen aus und behalten Sie sie oder übernehmen Sie die andere.</translation>
    </message>
    <message>
        <source>no conflict is chosen</source>
        <translation>kein Konflikt ist gewählt</translation>
    </message>
    <message>
        <source>Only a string&apos;s version can be taken here; change the tree or the header by hand and keep the file&apos;s version.</source>
        <translation>Hier lässt sich nur die Fassung eines Strings übernehmen; ändern Sie den Baum oder den Kopf von Hand und behalten Sie die Fassung der Datei.</translation>
    </message>
    <message>
        <source>String %1 is not in the file.</source>
        <translation>String %1 ist nicht in der Datei.</translation>
    </message>
    <message>
        <source>A string is removed in the tree: remove its item by hand and keep the file&apos;s version.</source>
        <translation>Ein String ist im Baum entfernt: Entfernen Sie seinen Eintrag von Hand und behalten Sie die Fassung der Datei.</translation>
    </message>
    <message>
        <source>This conflict can only be kept.</source>
        <translation>Dieser Konflikt kann nur behalten werden.</translation>
    </message>
    <message>
        <source>%1 could not be removed</source>
        <translation>%1 konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>%1: %2 (at byte %3)</source>
        <translation>%1: %2 (bei Byte %3)</translation>
    </message>
</context>
<context>
    <name>quorvel::EditorApplication</name>
    <message>
        <source>Quorvel</source>
        <translation>Quorvel</translation>
    </message>
    <message>
        <source>Out of memory: the last action was not completed.</source>
        <translation>Kein Speicher mehr: Die letzte Aktion wurde nicht abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>quorvel::EditorSettings</name>
    <message>
        <source>Settings cannot be kept in %1: the font, folders, last file and memory lists are not remembered</source>
        <translation>Einstellungen können nicht in %1 gespeichert werden: Schrift, Ordner, letzte Datei und Speicherlisten werden nicht gemerkt</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read: nothing remembered is used</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden: Nichts Gemerktes wird verwendet</translation>
    </message>
</context>
<context>
    <name>quorvel::FindBar</name>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>id, name, default text, translation, description</source>
        <translation>ID, Name, Standardtext, Übersetzung, Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>Only strings with a &amp;finding</source>
        <translation>&amp;Nur Strings mit Befund</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 Treffer</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 Treffer</translation>
    </message>
    <message>
        <source>Find bar</source>
        <translation>Suchleiste</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Treffer</translation>
    </message>
</context>
<context>
    <name>quorvel::FindingsList</name>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Every finding of the file; choosing one selects its string</source>
        <translation>Alle Befunde der Datei; eine Wahl wählt ihren String aus</translation>
    </message>
    <message>
        <source>F8: next finding, Shift+F8: previous</source>
        <translation>F8: nächster Befund, Umschalt+F8: voriger</translation>
    </message>
    <message>
        <source>%1 finding(s)</source>
        <translation>%1 Befund(e)</translation>
    </message>
</context>
<context>
    <name>quorvel::FindingsModel</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Befund</translation>
    </message>
</context>
<context>
    <name>quorvel::GlossaryPanel</name>
    <message>
        <source>Terms of the glossary</source>
        <translation>Begriffe des Glossars</translation>
    </message>
    <message>
        <source>Use term %1</source>
        <translation>Begriff %1 verwenden</translation>
    </message>
    <message>
        <source>glossary</source>
        <translation>Glossar</translation>
    </message>
    <message>
        <source>(not translated)</source>
        <translation>(nicht übersetzt)</translation>
    </message>
    <message>
        <source>, not </source>
        <translation>, nicht </translation>
    </message>
    <message>
        <source>Glossary: </source>
        <translation>Glossar: </translation>
    </message>
    <message>
        <source>Terms: </source>
        <translation>Begriffe: </translation>
    </message>
    <message>
        <source>no string is selected</source>
        <translation>kein String ist gewählt</translation>
    </message>
    <message>
        <source>select the term in the default text and its translation</source>
        <translation>markieren Sie den Begriff im Standardtext und seine Übersetzung</translation>
    </message>
    <message>
        <source>terms are added to a CSV glossary; %1 is TBX</source>
        <translation>Begriffe werden einem CSV-Glossar hinzugefügt; %1 ist TBX</translation>
    </message>
    <message>
        <source>Ctrl+%1  %2</source>
        <translation>Strg+%1  %2</translation>
    </message>
</context>
<context>
    <name>quorvel::MemoryAssistant</name>
    <message>
        <source>, id %1</source>
        <translation>, ID %1</translation>
    </message>
    <message>
        <source>Use suggestion %1</source>
        <translation>Vorschlag %1 verwenden</translation>
    </message>
    <message>
        <source>Translation memory…</source>
        <translation>Übersetzungsspeicher …</translation>
    </message>
    <message>
        <source>Concordance...</source>
        <translation>Konkordanz …</translation>
    </message>
    <message>
        <source>Reading the reference files of the translation memory…</source>
        <translation>Die Referenzdateien des Übersetzungsspeichers werden gelesen …</translation>
    </message>
    <message>
        <source>Reading the reference files was cancelled: %1 of %2 not read this time</source>
        <translation>Das Lesen der Referenzdateien wurde abgebrochen: %1 von %2 diesmal nicht gelesen</translation>
    </message>
    <message>
        <source>Preparing the translation memory…</source>
        <translation>Der Übersetzungsspeicher wird vorbereitet …</translation>
    </message>
    <message>
        <source>Filling untranslated strings from the memory…</source>
        <translation>Unübersetzte Strings werden aus dem Speicher gefüllt …</translation>
    </message>
</context>
<context>
    <name>quorvel::MemoryDialog</name>
    <message>
        <source>Translation memory</source>
        <translation>Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>Language of the translations:</source>
        <translation>Sprache der Übersetzungen:</translation>
    </message>
    <message>
        <source>e.g. de</source>
        <translation>z. B. de</translation>
    </message>
    <message>
        <source>Reference files are remembered per language. PO files that declare another language are not used.</source>
        <translation>Referenzdateien werden je Sprache gemerkt. PO-Dateien, die eine andere Sprache angeben, werden nicht verwendet.</translation>
    </message>
    <message>
        <source>Reference files (*.strdef, *.po, *.tmx):</source>
        <translation>Referenzdateien (*.strdef, *.po, *.tmx):</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Fill untranslated strings from the memory</source>
        <translation>&amp;Unübersetzte Strings aus dem Speicher füllen</translation>
    </message>
    <message>
        <source>Strings that are not marked translated and have no translation get the translation of an identical text; none is marked translated.</source>
        <translation>Strings, die nicht als übersetzt markiert sind und keine Übersetzung haben, erhalten die Übersetzung eines gleichen Texts; keiner wird als übersetzt markiert.</translation>
    </message>
    <message>
        <source>Reference files</source>
        <translation>Referenzdateien</translation>
    </message>
    <message>
        <source>Definition, PO and TMX files (*.strdef *.po *.pot *.tmx);;All files (*)</source>
        <translation>Definitions-, PO- und TMX-Dateien (*.strdef *.po *.pot *.tmx);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Filled %1 untranslated strings; they are not marked translated.</source>
        <translation>%1 unübersetzte Strings gefüllt; sie sind nicht als übersetzt markiert.</translation>
    </message>
    <message>
        <source>The memory holds %1 translations.</source>
        <translation>Der Speicher enthält %1 Übersetzungen.</translation>
    </message>
    <message>
        <source>Language of the translations</source>
        <translation>Sprache der Übersetzungen</translation>
    </message>
    <message>
        <source>Cancelled: nothing was filled.</source>
        <translation>Abgebrochen: nichts wurde gefüllt.</translation>
    </message>
</context>
<context>
    <name>quorvel::MergeReportWindow</name>
    <message>
        <source>Merge report</source>
        <translation>Bericht der Zusammenführung</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Old default text</source>
        <translation>Alter Standardtext</translation>
    </message>
    <message>
        <source>New default text</source>
        <translation>Neuer Standardtext</translation>
    </message>
    <message>
        <source>&amp;Bring back as draft</source>
        <translation>Als Entwurf &amp;zurückholen</translation>
    </message>
    <message>
        <source>Bring back &amp;all as drafts</source>
        <translation>&amp;Alle als Entwürfe zurückholen</translation>
    </message>
    <message>
        <source>The chosen translation that was not carried over goes back into its string, not marked translated</source>
        <translation>Die gewählte, nicht übernommene Übersetzung kommt zurück in ihren String, nicht als übersetzt markiert</translation>
    </message>
    <message>
        <source>the file before the merge still holds them</source>
        <translation>die Datei vor der Zusammenführung enthält sie noch</translation>
    </message>
    <message>
        <source>kept in &quot;%1&quot;</source>
        <translation>aufbewahrt in „%1“</translation>
    </message>
    <message>
        <source>Merged version %1 into %2: </source>
        <translation>Version %1 in %2 zusammengeführt: </translation>
    </message>
    <message>
        <source>new string</source>
        <translation>neuer String</translation>
    </message>
    <message>
        <source>new strings</source>
        <translation>neue Strings</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>%1 with a changed default text (now untranslated)</source>
        <translation>%1 mit geändertem Standardtext (jetzt unübersetzt)</translation>
    </message>
    <message>
        <source>%1 not marked translated and not carried over (%2)</source>
        <translation>%1 nicht als übersetzt markiert und nicht übernommen (%2)</translation>
    </message>
    <message>
        <source>translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>translations</source>
        <translation>Übersetzungen</translation>
    </message>
    <message>
        <source>%1 replaced by the merged file&apos;s own (%2)</source>
        <translation>%1 durch die der zusammengeführten Datei ersetzt (%2)</translation>
    </message>
    <message>
        <source>no string is new or removed, and no default text changed.</source>
        <translation>kein String ist neu oder entfernt, und kein Standardtext hat sich geändert.</translation>
    </message>
    <message>
        <source>. Choose an entry to select its string.</source>
        <translation>. Wählen Sie einen Eintrag, um seinen String auszuwählen.</translation>
    </message>
    <message>
        <source>Default text changed, now untranslated (%1)</source>
        <translation>Standardtext geändert, jetzt unübersetzt (%1)</translation>
    </message>
    <message>
        <source>New (%1)</source>
        <translation>Neu (%1)</translation>
    </message>
    <message>
        <source>Removed (%1)</source>
        <translation>Entfernt (%1)</translation>
    </message>
    <message>
        <source>Translation not marked translated, not carried over (%1)</source>
        <translation>Übersetzung nicht als übersetzt markiert, nicht übernommen (%1)</translation>
    </message>
    <message>
        <source>Translation replaced by the merged file&apos;s own (%1)</source>
        <translation>Übersetzung durch die der zusammengeführten Datei ersetzt (%1)</translation>
    </message>
    <message>
        <source>Was translated before the merge</source>
        <translation>War vor der Zusammenführung übersetzt</translation>
    </message>
    <message>
        <source>No longer in the definitions</source>
        <translation>Nicht mehr in den Definitionen</translation>
    </message>
    <message>
        <source>translation: </source>
        <translation>Übersetzung: </translation>
    </message>
    <message>
        <source>Translation not carried over:
</source>
        <translation>Nicht übernommene Übersetzung:
</translation>
    </message>
    <message>
        <source>now: </source>
        <translation>jetzt: </translation>
    </message>
    <message>
        <source>Translation before the merge:
</source>
        <translation>Übersetzung vor der Zusammenführung:
</translation>
    </message>
    <message>
        <source>The merged file&apos;s translation:
</source>
        <translation>Übersetzung der zusammengeführten Datei:
</translation>
    </message>
</context>
<context>
    <name>quorvel::ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>quorvel::QualityPanel</name>
    <message>
        <source>acceptances of merged strings not revoked: </source>
        <translation>Akzeptierungen zusammengeführter Strings nicht zurückgenommen: </translation>
    </message>
    <message>
        <source>Ignore this finding</source>
        <translation>Diesen Befund ignorieren</translation>
    </message>
    <message>
        <source>not kept as accepted: </source>
        <translation>nicht als akzeptiert gemerkt: </translation>
    </message>
    <message>
        <source>(no suggestions)</source>
        <translation>(keine Vorschläge)</translation>
    </message>
    <message>
        <source>Add to my dictionary</source>
        <translation>Zu meinem Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>not added to the word list: </source>
        <translation>nicht zur Wortliste hinzugefügt: </translation>
    </message>
    <message>
        <source>Spelling language</source>
        <translation>Sprache der Rechtschreibprüfung</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>ignoring “%1” of string %2</source>
        <translation>Ignorieren von „%1“ bei String %2</translation>
    </message>
    <message>
        <source>Finding ignored; Ctrl+Alt+Z takes it back</source>
        <translation>Befund ignoriert; Strg+Alt+Z nimmt es zurück</translation>
    </message>
    <message>
        <source>adding “%1” to my dictionary</source>
        <translation>Hinzufügen von „%1“ zu meinem Wörterbuch</translation>
    </message>
    <message>
        <source>“%1” added to my dictionary; Ctrl+Alt+Z takes it back</source>
        <translation>„%1“ zu meinem Wörterbuch hinzugefügt; Strg+Alt+Z nimmt es zurück</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Nothing to take back: no finding ignored, no word added</source>
        <translation>Nichts zurückzunehmen: kein Befund ignoriert, kein Wort hinzugefügt</translation>
    </message>
    <message>
        <source>not taken back: </source>
        <translation>nicht zurückgenommen: </translation>
    </message>
    <message>
        <source>Taken back: %1</source>
        <translation>Zurückgenommen: %1</translation>
    </message>
</context>
<context>
    <name>quorvel::QualityState</name>
    <message>
        <source>no file is open</source>
        <translation>keine Datei ist geöffnet</translation>
    </message>
    <message>
        <source>spelling is off</source>
        <translation>die Rechtschreibprüfung ist aus</translation>
    </message>
</context>
<context>
    <name>quorvel::ReplaceDialog</name>
    <message>
        <source>not a valid expression: %1</source>
        <translation>kein gültiger Ausdruck: %1</translation>
    </message>
    <message>
        <source>Replace in translations</source>
        <translation>In Übersetzungen ersetzen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen mit</translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation>&amp;Ganze Wörter</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Regular e&amp;xpression</source>
        <translation>Regulärer Aus&amp;druck</translation>
    </message>
    <message>
        <source>&amp;Unmark the changed strings (for review)</source>
        <translation>Markierung geänderter Strings &amp;aufheben (zur Durchsicht)</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Danach</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Replace all</source>
        <translation>Alle &amp;ersetzen</translation>
    </message>
    <message>
        <source>U&amp;ndo the replacement</source>
        <translation>Ersetzung &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Ersetzen &amp;mit:</translation>
    </message>
    <message>
        <source>%1 translation(s) would change.</source>
        <translation>%1 Übersetzung(en) würden sich ändern.</translation>
    </message>
    <message>
        <source>%1 translation(s) replaced.</source>
        <translation>%1 Übersetzung(en) ersetzt.</translation>
    </message>
    <message>
        <source>%1 replacement(s) taken back.</source>
        <translation>%1 Ersetzung(en) zurückgenommen.</translation>
    </message>
</context>
<context>
    <name>quorvel::ShortcutOverlay</name>
    <message>
        <source>&lt;b&gt;Keyboard shortcuts&lt;/b&gt;</source>
        <translation>&lt;b&gt;Tastenkürzel&lt;/b&gt;</translation>
    </message>
    <message>
        <source>In the %1: </source>
        <translation>%1: </translation>
    </message>
    <message>
        <source>The arrow and page keys scroll; any other key or a click closes this list.</source>
        <translation>Die Pfeil- und Bildtasten blättern; jede andere Taste oder ein Klick schließt diese Liste.</translation>
    </message>
</context>
<context>
    <name>quorvel::Shortcuts</name>
    <message>
        <source>translation box</source>
        <translation>Übersetzungsfeld</translation>
    </message>
    <message>
        <source>Keep the text, mark it translated (unless blank), go to the next untranslated string</source>
        <translation>den Text übernehmen, als übersetzt markieren (außer leer), zum nächsten unübersetzten String</translation>
    </message>
    <message>
        <source>Keep the text without marking it translated, go to the next untranslated string</source>
        <translation>den Text ohne Markierung übernehmen, zum nächsten unübersetzten String</translation>
    </message>
    <message>
        <source>Next untranslated string, as &quot;Next to be translated&quot;</source>
        <translation>Nächster unübersetzter String, wie „Nächster zu übersetzen“</translation>
    </message>
    <message>
        <source>Previous untranslated string</source>
        <translation>Vorheriger unübersetzter String</translation>
    </message>
    <message>
        <source>&quot;copy →&quot;: take over the default text, as one edit that Ctrl+Z takes back</source>
        <translation>„kopieren →“: Standardtext übernehmen, als eine Bearbeitung, die Strg+Z zurücknimmt</translation>
    </message>
    <message>
        <source>&quot;Insert&quot;: the special character chosen in the list, at the caret</source>
        <translation>„Einfügen“: das in der Liste gewählte Sonderzeichen an der Schreibmarke</translation>
    </message>
    <message>
        <source>Check or clear &quot;Translated&quot;</source>
        <translation>„Übersetzt“ setzen oder löschen</translation>
    </message>
    <message>
        <source>Find in id, name, default text, translation and description</source>
        <translation>In ID, Name, Standardtext, Übersetzung und Beschreibung suchen</translation>
    </message>
    <message>
        <source>find bar</source>
        <translation>Suchleiste</translation>
    </message>
    <message>
        <source>Next match, going round at the end</source>
        <translation>Nächster Treffer, am Ende wieder von vorn</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>die Suchleiste schließen</translation>
    </message>
    <message>
        <source>Save now, as closing does (a file that cannot be saved where it is: Save As)</source>
        <translation>Jetzt speichern, wie beim Schließen (eine Datei, die an ihrem Ort nicht gespeichert werden kann: Speichern unter)</translation>
    </message>
    <message>
        <source>Save as another file, which is the working file from then on</source>
        <translation>Als andere Datei speichern, die von da an die Arbeitsdatei ist</translation>
    </message>
    <message>
        <source>Replace in the translations of the whole file, shown before it is done</source>
        <translation>In den Übersetzungen der ganzen Datei ersetzen, vorher angezeigt</translation>
    </message>
    <message>
        <source>Add the words selected in the default text, with the translation selected, to the file&apos;s glossary</source>
        <translation>Die im Standardtext markierten Wörter mit der markierten Übersetzung dem Glossar der Datei hinzufügen</translation>
    </message>
    <message>
        <source>Ctrl+1 to Ctrl+3: put that term&apos;s translation into the translation box</source>
        <translation>Strg+1 bis Strg+3: die Übersetzung dieses Begriffs ins Übersetzungsfeld setzen</translation>
    </message>
    <message>
        <source>Concordance: every string of the file and of the memory whose default text holds the selected words</source>
        <translation>Konkordanz: jeder String der Datei und des Speichers, dessen Standardtext die markierten Wörter enthält</translation>
    </message>
    <message>
        <source>All strings in one table: sort, filter by state or finding, choose one to edit it</source>
        <translation>Alle Strings in einer Tabelle: sortieren, nach Zustand oder Befund filtern, einen zum Bearbeiten wählen</translation>
    </message>
    <message>
        <source>Show the report of the last merge again</source>
        <translation>Den Bericht der letzten Zusammenführung wieder anzeigen</translation>
    </message>
    <message>
        <source>The conflicts a merge of two branches left in the file, to resolve one by one</source>
        <translation>Die Konflikte, die eine Zusammenführung zweier Zweige in der Datei hinterlassen hat, einzeln zu lösen</translation>
    </message>
    <message>
        <source>Alt+1 to Alt+3: put that suggestion of the translation memory into the translation box, not marked translated</source>
        <translation>Alt+1 bis Alt+3: diesen Vorschlag des Übersetzungsspeichers ins Übersetzungsfeld setzen, nicht als übersetzt markiert</translation>
    </message>
    <message>
        <source>Translation memory: reference files, filling untranslated strings</source>
        <translation>Übersetzungsspeicher: Referenzdateien, unübersetzte Strings füllen</translation>
    </message>
    <message>
        <source>This list</source>
        <translation>Diese Liste</translation>
    </message>
    <message>
        <source>About Quorvel</source>
        <translation>Über Quorvel</translation>
    </message>
    <message>
        <source>tree</source>
        <translation>Baum</translation>
    </message>
    <message>
        <source>Go to the end of the translation box</source>
        <translation>ans Ende des Übersetzungsfelds gehen</translation>
    </message>
    <message>
        <source>tree and the name box</source>
        <translation>Baum und Namensfeld</translation>
    </message>
    <message>
        <source>Keep the text typed and put the focus on the tree</source>
        <translation>den eingegebenen Text übernehmen und den Fokus auf den Baum setzen</translation>
    </message>
    <message>
        <source>text boxes</source>
        <translation>Textfelder</translation>
    </message>
    <message>
        <source>Line break</source>
        <translation>einen Zeilenumbruch einfügen</translation>
    </message>
    <message>
        <source>Close the editor; the file is saved</source>
        <translation>Editor schließen; die Datei wird gespeichert</translation>
    </message>
    <message>
        <source>Every finding of the file in one list, with its whole text</source>
        <translation>Alle Befunde der Datei in einer Liste, jeder mit seinem ganzen Text</translation>
    </message>
    <message>
        <source>Take back the last &quot;Ignore this finding&quot; or &quot;Add to my dictionary&quot;</source>
        <translation>Das letzte „Diesen Befund ignorieren“ oder „Zu meinem Wörterbuch hinzufügen“ zurücknehmen</translation>
    </message>
    <message>
        <source>Next string with a finding</source>
        <translation>Nächster String mit Befund</translation>
    </message>
    <message>
        <source>Previous string with a finding</source>
        <translation>Voriger String mit Befund</translation>
    </message>
</context>
<context>
    <name>quorvel::StatusLine</name>
    <message>
        <source>Width %1 px</source>
        <translation>Breite %1 px</translation>
    </message>
    <message>
        <source>No font chosen</source>
        <translation>Keine Schrift gewählt</translation>
    </message>
    <message>
        <source>Wider than the preview field (%1 px): cut off</source>
        <translation>Breiter als das Vorschaufeld (%1 px): abgeschnitten</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Checks of the selected string</source>
        <translation>Prüfungen des gewählten Strings</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>%1 of %2 translated (%3%)</source>
        <translation>%1 von %2 übersetzt (%3 %)</translation>
    </message>
</context>
<context>
    <name>quorvel::StringOverview</name>
    <message>
        <source>All strings</source>
        <translation>Alle Strings</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Untranslated</source>
        <translation>Unübersetzt</translation>
    </message>
    <message>
        <source>Drafts (not marked)</source>
        <translation>Entwürfe (nicht markiert)</translation>
    </message>
    <message>
        <source>Translated</source>
        <translation>Übersetzt</translation>
    </message>
    <message>
        <source>With a finding</source>
        <translation>Mit Befund</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Anzeigen:</translation>
    </message>
    <message>
        <source>%1 of %2 strings</source>
        <translation>%1 von %2 Strings</translation>
    </message>
</context>
<context>
    <name>quorvel::StringTableModel</name>
    <message>
        <source>budget: </source>
        <translation>Budget: </translation>
    </message>
    <message>
        <source>translated</source>
        <translation>übersetzt</translation>
    </message>
    <message>
        <source>draft</source>
        <translation>Entwurf</translation>
    </message>
    <message>
        <source>untranslated</source>
        <translation>unübersetzt</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Standardtext</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
</context>
<context>
    <name>quorvel::SuggestionPanel</name>
    <message>
        <source>No suggestions from the translation memory</source>
        <translation>Keine Vorschläge aus dem Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>Suggestions of the translation memory</source>
        <translation>Vorschläge des Übersetzungsspeichers</translation>
    </message>
</context>
<context>
    <name>quorvel::TranslatorTools</name>
    <message>
        <source>Keep, mark translated and go on</source>
        <translation>Übernehmen, als übersetzt markieren und weiter</translation>
    </message>
    <message>
        <source>Keep without marking and go on</source>
        <translation>Ohne Markierung übernehmen und weiter</translation>
    </message>
    <message>
        <source>Next untranslated string</source>
        <translation>Nächster unübersetzter String</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Previous untranslated string</source>
        <translation>Vorheriger unübersetzter String</translation>
    </message>
    <message>
        <source>Merge report</source>
        <translation>Bericht der Zusammenführung</translation>
    </message>
    <message>
        <source>Merge conflicts</source>
        <translation>Konflikte beim Zusammenführen</translation>
    </message>
    <message>
        <source>All strings</source>
        <translation>Alle Strings</translation>
    </message>
    <message>
        <source>Replace in translations...</source>
        <translation>In Übersetzungen ersetzen …</translation>
    </message>
    <message>
        <source>Add to glossary</source>
        <translation>Zum Glossar hinzufügen</translation>
    </message>
    <message>
        <source>Added to %1</source>
        <translation>Zu %1 hinzugefügt</translation>
    </message>
    <message>
        <source>Not added to the glossary: </source>
        <translation>Nicht zum Glossar hinzugefügt: </translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>%1 translation(s) brought back as drafts</source>
        <translation>%1 Übersetzung(en) als Entwürfe zurückgeholt</translation>
    </message>
    <message>
        <source>budget: </source>
        <translation>Budget: </translation>
    </message>
    <message>
        <source>%1 of %2 translated%3</source>
        <translation>%1 von %2 übersetzt%3</translation>
    </message>
    <message>
        <source>, %1 with a finding</source>
        <translation>, %1 mit Befund</translation>
    </message>
    <message>
        <source>The merge conflicts cannot be read: </source>
        <translation>Die Konflikte der Zusammenführung können nicht gelesen werden: </translation>
    </message>
    <message>
        <source>%1 conflict(s) of a merge are left in this file (Ctrl+Shift+K)</source>
        <translation>%1 Konflikt(e) einer Zusammenführung sind in dieser Datei übrig (Strg+Umschalt+K)</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Undo ignore or add to dictionary</source>
        <translation>Ignorieren oder Hinzufügen zum Wörterbuch zurücknehmen</translation>
    </message>
    <message>
        <source>Next finding</source>
        <translation>Nächster Befund</translation>
    </message>
    <message>
        <source>Previous finding</source>
        <translation>Voriger Befund</translation>
    </message>
    <message>
        <source>No findings in the file</source>
        <translation>Keine Befunde in der Datei</translation>
    </message>
    <message>
        <source>The merge report is not kept for the next start: </source>
        <translation>Der Bericht der Zusammenführung wird nicht für den nächsten Start aufbewahrt: </translation>
    </message>
    <message>
        <source>Before the merge: “%1”</source>
        <translation>Vor der Zusammenführung: „%1“</translation>
    </message>
    <message>
        <source>, translated “%1”</source>
        <translation>, übersetzt „%1“</translation>
    </message>
    <message>
        <source> (commit to confirm)</source>
        <translation> (übernehmen, um es zu bestätigen)</translation>
    </message>
    <message>
        <source>The report of the last merge is kept (Ctrl+Shift+M)</source>
        <translation>Der Bericht der letzten Zusammenführung ist aufbewahrt (Strg+Umschalt+M)</translation>
    </message>
    <message>
        <source>The report of the last merge cannot be read: </source>
        <translation>Der Bericht der letzten Zusammenführung kann nicht gelesen werden: </translation>
    </message>
</context>
<context>
    <name>quorvel::UserDialogs</name>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>The room %1 has on the device:</source>
        <translation>Der Platz, den %1 auf dem Gerät hat:</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Lines:</source>
        <translation>&amp;Zeilen:</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
</context>
<context>
    <name>quorvel::WorkingFile</name>
    <message>
        <source>another editor</source>
        <translation>einem anderen Editor</translation>
    </message>
    <message>
        <source>%1 on %2 (process %3) since %4 UTC</source>
        <translation>%1 auf %2 (Prozess %3) seit %4 UTC</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is being edited by %2.

Open it read-only, open it anyway (each editor&apos;s save may then overwrite the other&apos;s work), or cancel?</source>
        <translation>„%1“ wird von %2 bearbeitet.

Schreibgeschützt öffnen, trotzdem öffnen (das Speichern jedes Editors kann dann die Arbeit des anderen überschreiben) oder abbrechen?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>Open anyway</source>
        <translation>Trotzdem öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The unsaved work kept for &quot;%1&quot; cannot be read (%2). It is left where it is.</source>
        <translation>Die für „%1“ aufbewahrte ungespeicherte Arbeit kann nicht gelesen werden (%2). Sie bleibt, wo sie ist.</translation>
    </message>
    <message>
        <source> It was kept when the file was &quot;%1&quot;.</source>
        <translation> Sie wurde aufbewahrt, als die Datei „%1“ hieß.</translation>
    </message>
    <message>
        <source> The file was changed after that; what you restore replaces those changes when it is saved (the file as it is now goes to backup 1).</source>
        <translation> Die Datei wurde danach geändert; was Sie wiederherstellen, ersetzt diese Änderungen beim Speichern (die Datei, wie sie jetzt ist, kommt in Sicherung 1).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has unsaved work from %2 that was never saved: %3 string(s) differ from the file.%4%5

Restore it, discard it, or keep it for later?</source>
        <translation>Für „%1“ gibt es ungespeicherte Arbeit vom %2, die nie gespeichert wurde: %3 String(s) weichen von der Datei ab.%4%5

Wiederherstellen, verwerfen oder für später aufbewahren?</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Keep for later</source>
        <translation>Für später aufbewahren</translation>
    </message>
    <message>
        <source>The definitions before the merge could not be kept (%1); the merge was not made.</source>
        <translation>Die Definitionen vor der Zusammenführung konnten nicht aufbewahrt werden (%1); die Zusammenführung wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; is not writable</source>
        <translation>der Ordner „%1“ ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>the file is write-protected</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is being edited in another editor: choose another name.</source>
        <translation>„%1“ wird in einem anderen Editor bearbeitet: Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is open read-only: your changes cannot be saved to it.

Save them beside it as &quot;%2&quot;, discard them, or cancel?</source>
        <translation>„%1“ ist schreibgeschützt geöffnet: Ihre Änderungen können nicht darin gespeichert werden.

Daneben als „%2“ speichern, verwerfen oder abbrechen?</translation>
    </message>
    <message>
        <source>Save beside</source>
        <translation>Daneben speichern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was renamed to &quot;%2&quot; since it was opened.

Save your definitions to &quot;%2&quot; (the same file, which then stays the working file), save them as &quot;%1&quot; again, or cancel?</source>
        <translation>„%1“ wurde seit dem Öffnen in „%2“ umbenannt.

Ihre Definitionen in „%2“ speichern (dieselbe Datei, die dann die Arbeitsdatei bleibt), wieder als „%1“ speichern oder abbrechen?</translation>
    </message>
    <message>
        <source>Save to the renamed file</source>
        <translation>In die umbenannte Datei speichern</translation>
    </message>
    <message>
        <source>Save under the old name</source>
        <translation>Unter dem alten Namen speichern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; now leads to &quot;%2&quot;, not to the file that was opened (&quot;%3&quot;).

Save your definitions to the file that was opened (&quot;%3&quot;, its content goes to backup 1), save them beside it as &quot;%4&quot;, or cancel? Nothing is written to &quot;%2&quot;.</source>
        <translation>„%1“ führt jetzt zu „%2“, nicht zu der geöffneten Datei („%3“).

Ihre Definitionen in die geöffnete Datei speichern („%3“, ihr Inhalt kommt in Sicherung 1), daneben als „%4“ speichern oder abbrechen? In „%2“ wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>Save to the opened file</source>
        <translation>In die geöffnete Datei speichern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on disk since it was opened or saved here.

Overwrite it with your definitions (its content goes to backup 1), save yours beside it as &quot;%2&quot;, or cancel?</source>
        <translation>„%1“ wurde auf der Platte geändert, seit es hier geöffnet oder gespeichert wurde.

Mit Ihren Definitionen überschreiben (ihr Inhalt kommt in Sicherung 1), Ihre daneben als „%2“ speichern oder abbrechen?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Your definitions were saved as &quot;%1&quot;. &quot;%2&quot; keeps the content it was given on disk.</source>
        <translation>Ihre Definitionen wurden als „%1“ gespeichert. „%2“ behält den Inhalt, den es auf der Platte erhalten hat.</translation>
    </message>
</context>
<context>
    <name>quorvel::recovery</name>
    <message>
        <source>the folder is another user&apos;s, or others may use it</source>
        <translation>der Ordner gehört einem anderen Benutzer, oder andere dürfen ihn benutzen</translation>
    </message>
    <message>
        <source>the recovery journal is not open</source>
        <translation>das Wiederherstellungsjournal ist nicht geöffnet</translation>
    </message>
</context>
</TS>
