<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CoreCaption</name>
    <message>
        <source>Circular Channel</source>
        <translation>Kreisrohr</translation>
    </message>
    <message>
        <source>Irregular Section</source>
        <translation>Unregelmäßiger Querschnitt</translation>
    </message>
    <message>
        <source>Rectangular Channel</source>
        <translation>Rechteckgerinne</translation>
    </message>
    <message>
        <source>Trapezoidal Channel</source>
        <translation>Trapezgerinne</translation>
    </message>
    <message>
        <source>Triangular Channel</source>
        <translation>Dreieckgerinne</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Fließtiefe</translation>
    </message>
    <message>
        <source>WSElev</source>
        <translation>Wasserspiegelhöhe</translation>
    </message>
    <message>
        <source>Critical Depth</source>
        <translation>Grenztiefe</translation>
    </message>
    <message>
        <source>Critical WSElev</source>
        <translation>Grenz-Wasserspiegelhöhe</translation>
    </message>
    <message>
        <source>Specific Energy</source>
        <translation>Spezifische Energie</translation>
    </message>
    <message>
        <source>Energy Grade Elev.</source>
        <translation>Energielinienhöhe</translation>
    </message>
    <message>
        <source>Hydraulic Depth</source>
        <translation>Hydraulische Tiefe</translation>
    </message>
    <message>
        <source>Flow Regime</source>
        <translation>Fließzustand</translation>
    </message>
    <message>
        <source>Average Shear</source>
        <translation>Mittlere Wandschubspannung</translation>
    </message>
    <message>
        <source>Max. Bed Shear</source>
        <translation>Maximale Sohlschubspannung</translation>
    </message>
    <message>
        <source>Full-Flow Capacity</source>
        <translation>Vollfüllungsabfluss</translation>
    </message>
    <message>
        <source>Full-Flow Velocity</source>
        <translation>Vollfüllungsgeschwindigkeit</translation>
    </message>
    <message>
        <source>Other Normal Depth</source>
        <translation>Andere Normaltiefe (gleicher Abfluss)</translation>
    </message>
    <message>
        <source>Alternate Depth</source>
        <translation>Alternative Fließtiefe (gleiche Energie)</translation>
    </message>
    <message>
        <source>Alternate WSElev</source>
        <translation>Alternative Wasserspiegelhöhe</translation>
    </message>
    <message>
        <source>Sequent Depth</source>
        <translation>Konjugierte Fließtiefe (Wechselsprung)</translation>
    </message>
    <message>
        <source>Sequent WSElev</source>
        <translation>Wasserspiegelhöhe nach Wechselsprung</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritisch</translation>
    </message>
    <message>
        <source>Subcritical</source>
        <translation>Strömend</translation>
    </message>
    <message>
        <source>Supercritical</source>
        <translation>Schießend</translation>
    </message>
    <message>
        <source>Critical (unstable)</source>
        <translation>Kritisch (instabil)</translation>
    </message>
    <message>
        <source>Subcritical (unstable)</source>
        <translation>Strömend (instabil)</translation>
    </message>
    <message>
        <source>Supercritical (unstable)</source>
        <translation>Schießend (instabil)</translation>
    </message>
    <message>
        <source>0.011   Plastic or Welded Steel Surface</source>
        <translation>0,011   Kunststoff oder geschweißter Stahl</translation>
    </message>
    <message>
        <source>0.013   Concrete Channel or Pipe</source>
        <translation>0,013   Betongerinne oder Betonrohr</translation>
    </message>
    <message>
        <source>0.024   Corrugated Metal</source>
        <translation>0,024   Wellblech</translation>
    </message>
    <message>
        <source>0.025   Excavated Gravel Channel</source>
        <translation>0,025   Ausgehobenes Gerinne in Kies</translation>
    </message>
    <message>
        <source>0.030   Natural Stream (Clean)</source>
        <translation>0,030   Natürlicher Wasserlauf (sauber)</translation>
    </message>
    <message>
        <source>0.035   Natural Stream (Small Stones)</source>
        <translation>0,035   Natürlicher Wasserlauf (kleine Steine)</translation>
    </message>
    <message>
        <source>0.050   Natural Stream (Mountain)</source>
        <translation>0,050   Natürlicher Wasserlauf (Gebirge)</translation>
    </message>
    <message>
        <source>0.100   Natural Stream (Floodway)</source>
        <translation>0,100   Natürlicher Wasserlauf (Vorland)</translation>
    </message>
    <message>
        <source>Table Settings</source>
        <translation>Tabelleneinstellungen</translation>
    </message>
    <message>
        <source>Graph Settings</source>
        <translation>Diagrammeinstellungen</translation>
    </message>
    <message>
        <source>Solve for Flow</source>
        <translation>Berechnung des Abflusses</translation>
    </message>
    <message>
        <source>Solve for Depth</source>
        <translation>Berechnung der Fließtiefe</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Abfluss</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Gefälle</translation>
    </message>
    <message>
        <source>Mannings n</source>
        <translation>Rauheitsbeiwert n</translation>
    </message>
    <message>
        <source>Base Width</source>
        <translation>Sohlbreite</translation>
    </message>
    <message>
        <source>Diameter</source>
        <translation>Durchmesser</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Fließgeschwindigkeit</translation>
    </message>
    <message>
        <source>Velocity Head</source>
        <translation>Geschwindigkeitshöhe</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Fließquerschnitt</translation>
    </message>
    <message>
        <source>Wetted Perimeter</source>
        <translation>Benetzter Umfang</translation>
    </message>
    <message>
        <source>Hydraulic Radius</source>
        <translation>Hydraulischer Radius</translation>
    </message>
    <message>
        <source>Top Width</source>
        <translation>Wasserspiegelbreite</translation>
    </message>
    <message>
        <source>Froude No.</source>
        <translation>Froude-Zahl</translation>
    </message>
    <message>
        <source>Must have at least two rows of data.</source>
        <translation>Es sind mindestens zwei Datenzeilen nötig.</translation>
    </message>
    <message>
        <source>All data must be numeric.</source>
        <translation>Alle Daten müssen Zahlen sein.</translation>
    </message>
    <message>
        <source>Must have at least one Manning&apos;s n.</source>
        <translation>Es ist mindestens ein Rauheitsbeiwert n nötig.</translation>
    </message>
    <message>
        <source>Stations need to be in ascending order.</source>
        <translation>Die Stationen müssen aufsteigend geordnet sein.</translation>
    </message>
    <message>
        <source>Remove gaps in the data.</source>
        <translation>Entfernen Sie die Lücken in den Daten.</translation>
    </message>
    <message>
        <source>Each station must have a corresponding elevation.</source>
        <translation>Zu jeder Station gehört eine Höhe.</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Projektname</translation>
    </message>
    <message>
        <source>Channel Type</source>
        <translation>Gerinneform</translation>
    </message>
    <message>
        <source>Manning&apos;s n</source>
        <translation>Rauheitsbeiwert n</translation>
    </message>
    <message>
        <source>Side Slope Lt. (H:1)</source>
        <translation>Böschungsneigung li. (H:1)</translation>
    </message>
    <message>
        <source>Side Slope Rt.(H:1)</source>
        <translation>Böschungsneigung re. (H:1)</translation>
    </message>
    <message>
        <source>Flow Area</source>
        <translation>Fließquerschnitt</translation>
    </message>
    <message>
        <source>Critical Slope</source>
        <translation>Grenzgefälle</translation>
    </message>
    <message>
        <source>Design point</source>
        <translation>Bemessungspunkt</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG picture (*.svg)</source>
        <translation>SVG-Grafik (*.svg)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>CSV data (*.csv)</source>
        <translation>CSV-Daten (*.csv)</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>CSV-Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>JSON table (*.json)</source>
        <translation>JSON-Tabelle (*.json)</translation>
    </message>
    <message>
        <source>CSV for other programs, plain numbers (*.csv)</source>
        <translation>CSV für andere Programme, einfache Zahlen (*.csv)</translation>
    </message>
    <message>
        <source>Q / Qfull</source>
        <translation>Auslastung (Q / Qvoll)</translation>
    </message>
    <message>
        <source>y / D</source>
        <translation>Füllungsgrad (h / D)</translation>
    </message>
    <message>
        <source>The channel cannot be solved with these inputs.</source>
        <translation>Mit diesen Eingaben ist das Gerinne nicht berechenbar.</translation>
    </message>
    <message>
        <source>The flow must be above 0.</source>
        <translation>Der Abfluss muss größer als 0 sein.</translation>
    </message>
    <message>
        <source>No base width: the side slopes alone carry %1 at this depth.</source>
        <translation>Keine Sohlbreite: Die Böschungen allein führen bei dieser Tiefe %1 ab.</translation>
    </message>
    <message>
        <source>The depth ratio must be above 0 % and at most 100 %.</source>
        <translation>Der Füllungsgrad muss über 0 % und höchstens 100 % betragen.</translation>
    </message>
    <message>
        <source>The section&apos;s points carry more than one n: n cannot be solved for.</source>
        <translation>Die Punkte des Querschnitts tragen mehr als ein n: n ist nicht berechenbar.</translation>
    </message>
    <message>
        <source>No answer within the program&apos;s limits (999 ft).</source>
        <translation>Keine Lösung innerhalb der Grenzen des Programms (999 ft).</translation>
    </message>
    <message>
        <source>This channel type has no such design.</source>
        <translation>Für diesen Gerinnetyp nicht möglich.</translation>
    </message>
    <message>
        <source>Next Standard Size</source>
        <translation>Nächste Normgröße</translation>
    </message>
    <message>
        <source>Its Normal Depth</source>
        <translation>Deren Normaltiefe</translation>
    </message>
    <message>
        <source>Its y / D</source>
        <translation>Deren Füllungsgrad (h / D)</translation>
    </message>
    <message>
        <source>Its Q / Qfull</source>
        <translation>Deren Auslastung (Q / Qvoll)</translation>
    </message>
    <message>
        <source>Solve for Slope</source>
        <translation>Berechnung des Gefälles</translation>
    </message>
    <message>
        <source>Solve for Manning&apos;s n</source>
        <translation>Berechnung von Manning-n</translation>
    </message>
    <message>
        <source>Solve for Base Width</source>
        <translation>Berechnung der Sohlbreite</translation>
    </message>
    <message>
        <source>Solve for Diameter</source>
        <translation>Berechnung des Durchmessers</translation>
    </message>
    <message>
        <source>The depth is above the pipe&apos;s crown.</source>
        <translation>Die Fließtiefe liegt über dem Rohrscheitel.</translation>
    </message>
</context>
<context>
    <name>CoreHeader</name>
    <message>
        <source>Flow</source>
        <translation>Abfluss</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Fließtiefe</translation>
    </message>
    <message>
        <source>WSEL</source>
        <translation>WSP</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Gefälle</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>Irr.Geom.</source>
        <translation>Unr.Geom.</translation>
    </message>
    <message>
        <source>Dia.</source>
        <translation>Durchm.</translation>
    </message>
    <message>
        <source>B.Width</source>
        <translation>Sohlbr.</translation>
    </message>
    <message>
        <source>Vel.</source>
        <translation>Geschw.</translation>
    </message>
    <message>
        <source>Vel.H.</source>
        <translation>Geschw.h.</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Fließquerschnitt</translation>
    </message>
    <message>
        <source>WP</source>
        <translation>Ben.U.</translation>
    </message>
    <message>
        <source>H.Rad.</source>
        <translation>Hydr.R.</translation>
    </message>
    <message>
        <source>Top W.</source>
        <translation>WSP-Br.</translation>
    </message>
    <message>
        <source>Froude#</source>
        <translation>Froude-Zahl</translation>
    </message>
    <message>
        <source>Crit.D.</source>
        <translation>Grenzt.</translation>
    </message>
    <message>
        <source>Crit.S.</source>
        <translation>Grenzgef.</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Höhe</translation>
    </message>
</context>
<context>
    <name>OkCancelButtons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Pre&amp;view...</source>
        <translation>&amp;Vorschau...</translation>
    </message>
    <message>
        <source>Preview...</source>
        <translation>Vorschau...</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>The printout failed; nothing was printed.</source>
        <translation>Der Ausdruck ist fehlgeschlagen; es wurde nichts gedruckt.</translation>
    </message>
    <message>
        <source>No printer is available; nothing was printed.</source>
        <translation>Kein Drucker verfügbar; es wurde nichts gedruckt.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written; nothing was printed.</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden; es wurde nichts gedruckt.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot print; nothing was printed.</source>
        <translation>Der Drucker „%1“ kann nicht drucken; es wurde nichts gedruckt.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; failed; the printout was cancelled.</source>
        <translation>Der Drucker „%1“ hat versagt; der Ausdruck wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Include &amp;section drawing</source>
        <translation>Querschnitt&amp;zeichnung beifügen</translation>
    </message>
    <message>
        <source>Include section drawing</source>
        <translation>Querschnittzeichnung beifügen</translation>
    </message>
</context>
<context>
    <name>SectionView</name>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG Drawing (*.svg)</source>
        <translation>SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>PDF Document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
</context>
<context>
    <name>ViewMenus</name>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::AboutDialog</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright (c) Hydrolark Developers. Released under the MIT License: free to use, copy, modify and distribute, provided the copyright and licence notice are kept.</source>
        <translation>Copyright (c) Hydrolark-Entwickler. Veröffentlicht unter der MIT-Lizenz: frei zu nutzen, zu kopieren, zu ändern und weiterzugeben, sofern der Urheberrechts- und Lizenzhinweis erhalten bleibt.</translation>
    </message>
    <message>
        <source>This program is provided &quot;as is&quot;, without warranty of any kind. Check every result before you rely on it in a design.</source>
        <translation>Dieses Programm wird „wie besehen“ und ohne jede Gewährleistung bereitgestellt. Prüfen Sie jedes Ergebnis, bevor Sie sich bei einer Bemessung darauf verlassen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::CellEditBox</name>
    <message>
        <source>Cell</source>
        <translation>Zelle</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::DigitsDialog</name>
    <message>
        <source>Significant digits for computed results.</source>
        <translation>Signifikante Stellen der berechneten Ergebnisse.</translation>
    </message>
    <message>
        <source>Digits right of decimal for WSElev and depth.</source>
        <translation>Nachkommastellen für Wasserspiegelhöhe und Fließtiefe.</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::GraphView</name>
    <message>
        <source>Graph</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>&amp;Export Picture...</source>
        <translation>Bild e&amp;xportieren...</translation>
    </message>
    <message>
        <source>Export &amp;Data...</source>
        <translation>D&amp;aten exportieren...</translation>
    </message>
    <message>
        <source>Export Picture</source>
        <translation>Bild exportieren</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Daten exportieren</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::HelpWindow</name>
    <message>
        <source>Hydrolark Help</source>
        <translation>Hydrolark-Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Type in the keyword to find:</source>
        <translation>Suchbegriff eingeben:</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Type in the &amp;keyword to find:</source>
        <translation>&amp;Suchbegriff eingeben:</translation>
    </message>
    <message>
        <source>Help panes</source>
        <translation>Hilfebereiche</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>I&amp;ndex</source>
        <translation>In&amp;dex</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Thema</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::IrregularEditor</name>
    <message>
        <source>Irregular Section Editor</source>
        <translation>Editor für unregelmäßige Querschnitte</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Station, m</source>
        <translation>Station, m</translation>
    </message>
    <message>
        <source>Station, ft</source>
        <translation>Station, ft</translation>
    </message>
    <message>
        <source>Elevation, m</source>
        <translation>Höhe, m</translation>
    </message>
    <message>
        <source>Elevation, ft</source>
        <translation>Höhe, ft</translation>
    </message>
    <message>
        <source>Ins Row</source>
        <translation>Zeile einfügen</translation>
    </message>
    <message>
        <source>DelRow</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::MainWindow</name>
    <message>
        <source>Hydrolark Data (*.hyk);;All Files (*.*)</source>
        <translation>Hydrolark-Projekte (*.hyk);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>File not saved; data corrupted.</source>
        <translation>Datei nicht gespeichert; Daten beschädigt.</translation>
    </message>
    <message>
        <source>File SaveAs</source>
        <translation>Datei speichern unter</translation>
    </message>
    <message>
        <source>File Open</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Solve for &amp;Flow</source>
        <translation>&amp;Abfluss berechnen</translation>
    </message>
    <message>
        <source>Solve for &amp;Depth</source>
        <translation>&amp;Fließtiefe berechnen</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Englische Einheiten</translation>
    </message>
    <message>
        <source>&amp;Metric</source>
        <translation>&amp;Metrische Einheiten</translation>
    </message>
    <message>
        <source>&amp;Significant Digits...</source>
        <translation>&amp;Signifikante Stellen...</translation>
    </message>
    <message>
        <source>&amp;Circular</source>
        <translation>&amp;Kreisrohr</translation>
    </message>
    <message>
        <source>&amp;Irregular</source>
        <translation>&amp;Unregelmäßig</translation>
    </message>
    <message>
        <source>&amp;Rectangular</source>
        <translation>&amp;Rechteck</translation>
    </message>
    <message>
        <source>&amp;Trapezoidal</source>
        <translation>&amp;Trapez</translation>
    </message>
    <message>
        <source>Tri&amp;angular</source>
        <translation>&amp;Dreieck</translation>
    </message>
    <message>
        <source>&amp;Graph...</source>
        <translation>&amp;Diagramm...</translation>
    </message>
    <message>
        <source>&amp;Table...</source>
        <translation>&amp;Tabelle...</translation>
    </message>
    <message>
        <source>&amp;Section...</source>
        <translation>&amp;Querschnitt...</translation>
    </message>
    <message>
        <source>&amp;Contents...</source>
        <translation>&amp;Inhalt...</translation>
    </message>
    <message>
        <source>&amp;Index...</source>
        <translation>In&amp;dex...</translation>
    </message>
    <message>
        <source>&amp;License Agreement...</source>
        <translation>&amp;Lizenzvereinbarung...</translation>
    </message>
    <message>
        <source>&amp;About Hydrolark...</source>
        <translation>Ü&amp;ber Hydrolark...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Querschnitt</translation>
    </message>
    <message>
        <source>More &amp;Results</source>
        <translation>Weitere E&amp;rgebnisse</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Channel Type</source>
        <translation>&amp;Gerinneform</translation>
    </message>
    <message>
        <source>O&amp;utput</source>
        <translation>&amp;Ausgabe</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>More Toolbar Buttons</source>
        <translation>Weitere Schaltflächen der Werkzeugleiste</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Projektname</translation>
    </message>
    <message>
        <source>Manning&apos;s Equation</source>
        <translation>Manning-Gleichung</translation>
    </message>
    <message>
        <source>Irregular Section Editor</source>
        <translation>Editor für unregelmäßige Querschnitte</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Flow</source>
        <translation>Abfluss</translation>
    </message>
    <message>
        <source>Flow in channel</source>
        <translation>Abfluss im Gerinne</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Fließtiefe</translation>
    </message>
    <message>
        <source>Depth of water in channel</source>
        <translation>Fließtiefe im Gerinne</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>Gefälle</translation>
    </message>
    <message>
        <source>Slope of channel</source>
        <translation>Gefälle der Gerinnesohle</translation>
    </message>
    <message>
        <source>Manning&apos;s n</source>
        <translation>Rauheitsbeiwert n</translation>
    </message>
    <message>
        <source>Roughness coefficient</source>
        <translation>Rauheitsbeiwert n nach Manning</translation>
    </message>
    <message>
        <source>Diameter</source>
        <translation>Durchmesser</translation>
    </message>
    <message>
        <source>Diameter of pipe</source>
        <translation>Rohrdurchmesser</translation>
    </message>
    <message>
        <source>Base Width</source>
        <translation>Sohlbreite</translation>
    </message>
    <message>
        <source>Base width of channel</source>
        <translation>Sohlbreite des Gerinnes</translation>
    </message>
    <message>
        <source>Side Slope Lt. (H:1)</source>
        <translation>Böschungsneigung li. (H:1)</translation>
    </message>
    <message>
        <source>Horizontal:1 Vertical</source>
        <translation>Horizontal : 1 vertikal</translation>
    </message>
    <message>
        <source>Side Slope Rt.(H:1)</source>
        <translation>Böschungsneigung re. (H:1)</translation>
    </message>
    <message>
        <source>Manning Roughness Values</source>
        <translation>Rauheitsbeiwerte nach Manning</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Fließgeschwindigkeit</translation>
    </message>
    <message>
        <source>Velocity Head</source>
        <translation>Geschwindigkeitshöhe</translation>
    </message>
    <message>
        <source>Flow Area</source>
        <translation>Fließquerschnitt</translation>
    </message>
    <message>
        <source>Wetted Perimeter</source>
        <translation>Benetzter Umfang</translation>
    </message>
    <message>
        <source>Hydraulic Radius</source>
        <translation>Hydraulischer Radius</translation>
    </message>
    <message>
        <source>Top Width</source>
        <translation>Wasserspiegelbreite</translation>
    </message>
    <message>
        <source>Froude No.</source>
        <translation>Froude-Zahl</translation>
    </message>
    <message>
        <source>Critical Depth</source>
        <translation>Grenztiefe</translation>
    </message>
    <message>
        <source>Critical Slope</source>
        <translation>Grenzgefälle</translation>
    </message>
    <message>
        <source>Copy &amp;Results</source>
        <translation>E&amp;rgebnisse kopieren</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>Toolbar1</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>Solve for S&amp;lope</source>
        <translation>&amp;Gefälle berechnen</translation>
    </message>
    <message>
        <source>Solve for Manning&apos;s &amp;n</source>
        <translation>Manning-&amp;n berechnen</translation>
    </message>
    <message>
        <source>Solve for &amp;Base Width</source>
        <translation>Sohl&amp;breite berechnen</translation>
    </message>
    <message>
        <source>Solve for D&amp;iameter</source>
        <translation>D&amp;urchmesser berechnen</translation>
    </message>
    <message>
        <source>Depth Ratio</source>
        <translation>Füllungsgrad</translation>
    </message>
    <message>
        <source>Depth of water as a share of the diameter</source>
        <translation>Fließtiefe als Anteil des Durchmessers</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::MoreResultsFrame</name>
    <message>
        <source>More Results</source>
        <translation>Weitere Ergebnisse</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::ProfileChart</name>
    <message>
        <source>Section profile</source>
        <translation>Querschnittsprofil</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::RoughnessDialog</name>
    <message>
        <source>Manning Roughness Values</source>
        <translation>Rauheitsbeiwerte nach Manning</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::RunSettingsDialog</name>
    <message>
        <source>Vary</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Minimum unit</source>
        <translation>Einheit des Minimums</translation>
    </message>
    <message>
        <source>Maximum unit</source>
        <translation>Einheit des Maximums</translation>
    </message>
    <message>
        <source>Increment unit</source>
        <translation>Einheit der Schrittweite</translation>
    </message>
    <message>
        <source>&amp;Vary</source>
        <translation>&amp;Variable</translation>
    </message>
    <message>
        <source>M&amp;inimum</source>
        <translation>M&amp;inimum</translation>
    </message>
    <message>
        <source>M&amp;aximum</source>
        <translation>M&amp;aximum</translation>
    </message>
    <message>
        <source>Increment</source>
        <translation>Schrittweite</translation>
    </message>
    <message>
        <source>I&amp;ncrement</source>
        <translation>Sch&amp;rittweite</translation>
    </message>
    <message>
        <source>X-Axis</source>
        <translation>X-Achse</translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation>Y-Achse</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Second Y</source>
        <translation>Zweite Y-Achse</translation>
    </message>
    <message>
        <source>Second &amp;Y</source>
        <translation>Zweite &amp;Y-Achse</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::SectionCanvas</name>
    <message>
        <source>Cross-section</source>
        <translation>Querschnitt</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::SectionView</name>
    <message>
        <source>Cross-section</source>
        <translation>Querschnitt</translation>
    </message>
    <message>
        <source>Cross-section view</source>
        <translation>Querschnittsansicht</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>&amp;True Shape</source>
        <translation>&amp;Maßstabsgetreue Form</translation>
    </message>
    <message>
        <source>The picture was not exported: %1.</source>
        <translation>Das Bild wurde nicht exportiert: %1.</translation>
    </message>
</context>
<context>
    <name>hydrolark::ui::TableView</name>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Tabelle exportieren</translation>
    </message>
</context>
</TS>
