<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>quorvel::BudgetTracker</name>
    <message>
        <source>no file is open</source>
        <translation>aucun fichier n’est ouvert</translation>
    </message>
</context>
<context>
    <name>quorvel::CAboutDlg</name>
    <message>
        <source>About Quorvel</source>
        <translation>À propos de Quorvel</translation>
    </message>
    <message>
        <source>Copyright (C) the makers of Vard-5</source>
        <translation>Copyright (C) les fabricants de Vard-5</translation>
    </message>
    <message>
        <source>Quorvel, Version %1</source>
        <translation>Quorvel, version %1</translation>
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
        <translation>Éditeur de définitions de textes Vard-5</translation>
    </message>
    <message>
        <source>Definition file to open.</source>
        <translation>Fichier de définitions à ouvrir.</translation>
    </message>
    <message>
        <source>Show the developer controls: names, moves, load, generation and the language file.</source>
        <translation>Afficher les contrôles de développement : noms, déplacements, chargement, génération et fichier de langue.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Afficher cette aide.</translation>
    </message>
    <message>
        <source>Also use this reference file (*.strdef or *.po) in the translation memory; repeatable.</source>
        <translation>Utiliser aussi ce fichier de référence (*.strdef ou *.po) dans la mémoire de traduction ; répétable.</translation>
    </message>
    <message>
        <source>Also use this glossary (*.tbx or *.csv) for the terms of the strings; repeatable.</source>
        <translation>Utiliser aussi ce glossaire (*.tbx ou *.csv) pour les termes des chaînes ; répétable.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>Start clean: no remembered font, folders, window, last file, find text, spelling languages or translation memory files, and nothing remembered from this run.</source>
        <translation>Démarrer à neuf : ni police, ni dossiers, ni fenêtre, ni dernier fichier, ni texte de recherche, ni langues d’orthographe, ni fichiers de mémoire de traduction mémorisés, et rien de mémorisé de cette exécution.</translation>
    </message>
    <message>
        <source>Only one file can be opened.</source>
        <translation>Un seul fichier peut être ouvert.</translation>
    </message>
    <message>
        <source>quorvel: %1
Try &apos;quorvel --help&apos; for more information.
</source>
        <translation>quorvel : %1
Saisissez « quorvel --help » pour plus d’informations.
</translation>
    </message>
</context>
<context>
    <name>quorvel::CQuorvelDlg</name>
    <message>
        <source>Vard-5 text definition editor v1.1</source>
        <translation>Éditeur de définitions de textes Vard-5 v1.1</translation>
    </message>
    <message>
        <source>System strings</source>
        <translation>Chaînes système</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>Définition</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Texte par défaut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Generate for src.</source>
        <translation>Générer pour src.</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>Special character</source>
        <translation>Caractère spécial</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Translated</source>
        <translation>Traduit</translation>
    </message>
    <message>
        <source>copy →</source>
        <translation>copier →</translation>
    </message>
    <message>
        <source>Next to be translated</source>
        <translation>Suivante à traduire</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>Export with font</source>
        <translation>Exporter avec police</translation>
    </message>
    <message>
        <source>Choose Font</source>
        <translation>Choisir la police</translation>
    </message>
    <message>
        <source>Save for external</source>
        <translation>Enregistrer pour l’extérieur</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>&amp;About Quorvel...</source>
        <translation>&amp;À propos de Quorvel…</translation>
    </message>
    <message>
        <source>Copy the default text</source>
        <translation>Reprendre le texte par défaut</translation>
    </message>
    <message>
        <source>Insert the special character</source>
        <translation>Insérer le caractère spécial</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous…</translation>
    </message>
    <message>
        <source>&amp;Budget of the selected item...</source>
        <translation>&amp;Budget de l’élément sélectionné…</translation>
    </message>
    <message>
        <source>Blocks and strings</source>
        <translation>Blocs et chaînes</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Preview on the device</source>
        <translation>Aperçu sur l’appareil</translation>
    </message>
    <message>
        <source>Ctrl+Enter keeps it, marks it translated and goes on</source>
        <translation>Ctrl+Entrée la garde, la marque traduite et passe à la suivante</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
    <message>
        <source>Vard-5 text definition files (*.v5tx)</source>
        <translation>Fichiers de définitions de textes Vard-5 (*.v5tx)</translation>
    </message>
    <message>
        <source>Wrote %1 (%2 bytes)</source>
        <translation>%1 écrit (%2 octets)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>avertissement : </translation>
    </message>
    <message>
        <source>Can&apos;t create file</source>
        <translation>Impossible de créer le fichier</translation>
    </message>
    <message>
        <source>Quorvel</source>
        <translation>Quorvel</translation>
    </message>
    <message>
        <source>Cannot open the Clipboard</source>
        <translation>Impossible d’ouvrir le presse-papiers</translation>
    </message>
    <message>
        <source>Unable to set Clipboard data, error: %1</source>
        <translation>Impossible de placer les données dans le presse-papiers, erreur : %1</translation>
    </message>
    <message>
        <source>No more non-translated strings have been found.</source>
        <translation>Aucune autre chaîne non traduite n’a été trouvée.</translation>
    </message>
    <message>
        <source>Search result</source>
        <translation>Résultat de la recherche</translation>
    </message>
    <message>
        <source>String definition files (*.strdef)</source>
        <translation>Fichiers de définitions de chaînes (*.strdef)</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVERTISSEMENT</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Saved beside this file earlier, to compare and merge: %1</source>
        <translation>Enregistré plus tôt à côté de ce fichier, à comparer et fusionner : %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be saved where it is (%2): Save As (Ctrl+Shift+S) keeps your work elsewhere</source>
        <translation>« %1 » ne peut pas être enregistré là où il est (%2) : Enregistrer sous (Ctrl+Maj+S) garde votre travail ailleurs</translation>
    </message>
    <message>
        <source>Load &quot;%1&quot; again and give up the changes made since it was read?</source>
        <translation>Recharger « %1 » et abandonner les modifications faites depuis sa lecture ?</translation>
    </message>
    <message>
        <source>The definitions could not be saved to &quot;%1&quot;.
Open &quot;%2&quot; without saving them?%3</source>
        <translation>Les définitions n’ont pas pu être enregistrées dans « %1 ».
Ouvrir « %2 » sans les enregistrer ?%3</translation>
    </message>
    <message>
        <source> They are kept for recovery: opening &quot;%1&quot; again offers them.</source>
        <translation> Elles sont gardées pour la récupération : rouvrir « %1 » les propose.</translation>
    </message>
    <message>
        <source> They could not be kept for recovery either: they would be lost.</source>
        <translation> Elles n’ont pas pu non plus être gardées pour la récupération : elles seraient perdues.</translation>
    </message>
    <message>
        <source>Saved &quot;%1&quot;</source>
        <translation>« %1 » enregistré</translation>
    </message>
    <message>
        <source>Saved as &quot;%1&quot;</source>
        <translation>Enregistré sous « %1 »</translation>
    </message>
    <message>
        <source>The definitions could not be saved to &quot;%1&quot;.
Close without saving them? %2</source>
        <translation>Les définitions n’ont pas pu être enregistrées dans « %1 ».
Fermer sans les enregistrer ? %2</translation>
    </message>
    <message>
        <source>They are kept for recovery when the file is next opened.</source>
        <translation>Elles sont gardées pour la récupération à la prochaine ouverture du fichier.</translation>
    </message>
    <message>
        <source>They could not be kept for recovery either: closing now loses them.</source>
        <translation>Elles n’ont pas pu non plus être gardées pour la récupération : fermer maintenant les perd.</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; could not be used: %2</source>
        <translation>La police « %1 » n’a pas pu être utilisée : %2</translation>
    </message>
    <message>
        <source>Open the file you worked on last?
%1</source>
        <translation>Ouvrir le dernier fichier sur lequel vous avez travaillé ?
%1</translation>
    </message>
    <message>
        <source>block &quot;%1&quot;</source>
        <translation>le bloc « %1 »</translation>
    </message>
    <message>
        <source>string %1</source>
        <translation>la chaîne %1</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (lecture seule)</translation>
    </message>
    <message>
        <source>Unsaved work cannot be kept for recovery (%1): a crash would lose it</source>
        <translation>Le travail non enregistré ne peut pas être gardé pour la récupération (%1) : un plantage le perdrait</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Move out of the block</source>
        <translation>Sortir du bloc</translation>
    </message>
    <message>
        <source>Move into the next block</source>
        <translation>Déplacer dans le bloc suivant</translation>
    </message>
    <message>
        <source>Puts the default text into the translation box</source>
        <translation>Met le texte par défaut dans la zone de traduction</translation>
    </message>
    <message>
        <source>Inserts the special character chosen in the list at the caret</source>
        <translation>Insère au curseur le caractère spécial choisi dans la liste</translation>
    </message>
    <message>
        <source>Selects the next string of the tree</source>
        <translation>Sélectionne la chaîne suivante de l’arbre</translation>
    </message>
    <message>
        <source>Selects the next string that is not marked translated</source>
        <translation>Sélectionne la chaîne suivante qui n’est pas marquée traduite</translation>
    </message>
    <message>
        <source>Merges a newer release of the definitions into this file</source>
        <translation>Fusionne une version plus récente des définitions dans ce fichier</translation>
    </message>
    <message>
        <source>Writes the texts with the chosen font into the file for the device</source>
        <translation>Écrit les textes avec la police choisie dans le fichier pour l’appareil</translation>
    </message>
    <message>
        <source>The font the device&apos;s glyphs are rendered from</source>
        <translation>La police d’où sont rendus les glyphes de l’appareil</translation>
    </message>
    <message>
        <source>Copies the string&apos;s firmware symbol to the clipboard</source>
        <translation>Copie le symbole de micrologiciel de la chaîne dans le presse-papiers</translation>
    </message>
    <message>
        <source>Blocks hold strings; Tab goes to the translation</source>
        <translation>Les blocs contiennent des chaînes ; Tab va à la traduction</translation>
    </message>
    <message>
        <source>The selected string as the device shows it</source>
        <translation>La chaîne sélectionnée telle que l’appareil l’affiche</translation>
    </message>
    <message>
        <source>(inverted)</source>
        <translation>(inversé)</translation>
    </message>
    <message>
        <source>(normal)</source>
        <translation>(normal)</translation>
    </message>
    <message>
        <source>(wildcard)</source>
        <translation>(joker)</translation>
    </message>
</context>
<context>
    <name>quorvel::ConcordanceWindow</name>
    <message>
        <source>Concordance</source>
        <translation>Concordance</translation>
    </message>
    <message>
        <source>Words to look for</source>
        <translation>Mots à chercher</translation>
    </message>
    <message>
        <source>words of a default text</source>
        <translation>mots d’un texte par défaut</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Texte par défaut</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>this file</source>
        <translation>ce fichier</translation>
    </message>
    <message>
        <source>  (not marked)</source>
        <translation>  (non marquée)</translation>
    </message>
    <message>
        <source>More than %1 strings hold it; the first are shown.</source>
        <translation>Plus de %1 chaînes le contiennent ; les premières sont affichées.</translation>
    </message>
    <message>
        <source>%1 string(s) hold it.</source>
        <translation>%1 chaîne(s) le contiennent.</translation>
    </message>
</context>
<context>
    <name>quorvel::ConflictsWindow</name>
    <message>
        <source>(top level)</source>
        <translation>(niveau supérieur)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucune)</translation>
    </message>
    <message>
        <source>header: %1</source>
        <translation>en-tête : %1</translation>
    </message>
    <message>
        <source>tree %1: %2</source>
        <translation>arbre %1 : %2</translation>
    </message>
    <message>
        <source>Merge conflicts</source>
        <translation>Conflits de fusion</translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation>Conflit</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>La nôtre</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>La leur</translation>
    </message>
    <message>
        <source>&amp;Keep the file&apos;s version</source>
        <translation>&amp;Garder la version du fichier</translation>
    </message>
    <message>
        <source>&amp;Use the other version</source>
        <translation>&amp;Prendre l’autre version</translation>
    </message>
    <message>
        <source>No merge conflicts are left.</source>
        <translation>Il ne reste aucun conflit de fusion.</translation>
    </message>
    <message>
        <source>%1 conflict(s) of the last merge in &quot;%2&quot;. The version in bold is the one the file holds; choose one and keep it or use the other.</source>
        <translation>%1 conflit(s) de la dernière fusion dans « %2 ». La version en gras est celle du fichier ; choisissez-en un, puis gardez-la ou prenez l’autre.</translation>
    </message>
    <message>
        <source>no conflict is chosen</source>
        <translation>aucun conflit n’est choisi</translation>
    </message>
    <message>
        <source>Only a string&apos;s version can be taken here; change the tree or the header by hand and keep the file&apos;s version.</source>
        <translation>Seule la version d’une chaîne peut être prise ici ; modifiez l’arbre ou l’en-tête à la main et gardez la version du fichier.</translation>
    </message>
    <message>
        <source>String %1 is not in the file.</source>
        <translation>La chaîne %1 n’est pas dans le fichier.</translation>
    </message>
    <message>
        <source>A string is removed in the tree: remove its item by hand and keep the file&apos;s version.</source>
        <translation>Une chaîne est supprimée dans l’arbre : supprimez son élément à la main et gardez la version du fichier.</translation>
    </message>
    <message>
        <source>This conflict can only be kept.</source>
        <translation>Ce conflit ne peut qu’être gardé.</translation>
    </message>
    <message>
        <source>%1 could not be removed</source>
        <translation>%1 n’a pas pu être supprimé</translation>
    </message>
    <message>
        <source>%1: %2 (at byte %3)</source>
        <translation>%1 : %2 (à l’octet %3)</translation>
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
        <translation>Mémoire insuffisante : la dernière action n’a pas été terminée.</translation>
    </message>
</context>
<context>
    <name>quorvel::EditorSettings</name>
    <message>
        <source>Settings cannot be kept in %1: the font, folders, last file and memory lists are not remembered</source>
        <translation>Les réglages ne peuvent pas être gardés dans %1 : la police, les dossiers, le dernier fichier et les listes de la mémoire ne sont pas mémorisés</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read: nothing remembered is used</source>
        <translation>Le fichier de réglages %1 ne peut pas être lu : rien de mémorisé n’est utilisé</translation>
    </message>
</context>
<context>
    <name>quorvel::FindBar</name>
    <message>
        <source>Find:</source>
        <translation>Chercher :</translation>
    </message>
    <message>
        <source>id, name, default text, translation, description</source>
        <translation>id, nom, texte par défaut, traduction, description</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>Only strings with a &amp;finding</source>
        <translation>Seulement les chaînes avec un &amp;constat</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 résultat</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 résultats</translation>
    </message>
    <message>
        <source>Find bar</source>
        <translation>Barre de recherche</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Résultats</translation>
    </message>
</context>
<context>
    <name>quorvel::FindingsList</name>
    <message>
        <source>Findings</source>
        <translation>Constats</translation>
    </message>
    <message>
        <source>Every finding of the file; choosing one selects its string</source>
        <translation>Tous les constats du fichier ; en choisir un sélectionne sa chaîne</translation>
    </message>
    <message>
        <source>F8: next finding, Shift+F8: previous</source>
        <translation>F8 : constat suivant, Maj+F8 : précédent</translation>
    </message>
    <message>
        <source>%1 finding(s)</source>
        <translation>%1 constat(s)</translation>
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
        <translation>Nom</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Constat</translation>
    </message>
</context>
<context>
    <name>quorvel::GlossaryPanel</name>
    <message>
        <source>Terms of the glossary</source>
        <translation>Termes du glossaire</translation>
    </message>
    <message>
        <source>Use term %1</source>
        <translation>Utiliser le terme %1</translation>
    </message>
    <message>
        <source>glossary</source>
        <translation>glossaire</translation>
    </message>
    <message>
        <source>(not translated)</source>
        <translation>(non traduit)</translation>
    </message>
    <message>
        <source>, not </source>
        <translation>, pas </translation>
    </message>
    <message>
        <source>Glossary: </source>
        <translation>Glossaire : </translation>
    </message>
    <message>
        <source>Terms: </source>
        <translation>Termes : </translation>
    </message>
    <message>
        <source>no string is selected</source>
        <translation>aucune chaîne n’est sélectionnée</translation>
    </message>
    <message>
        <source>select the term in the default text and its translation</source>
        <translation>sélectionnez le terme dans le texte par défaut et sa traduction</translation>
    </message>
    <message>
        <source>terms are added to a CSV glossary; %1 is TBX</source>
        <translation>les termes sont ajoutés à un glossaire CSV ; %1 est au format TBX</translation>
    </message>
    <message>
        <source>Ctrl+%1  %2</source>
        <translation>Ctrl+%1  %2</translation>
    </message>
</context>
<context>
    <name>quorvel::MemoryAssistant</name>
    <message>
        <source>, id %1</source>
        <translation>, id %1</translation>
    </message>
    <message>
        <source>Use suggestion %1</source>
        <translation>Utiliser la suggestion %1</translation>
    </message>
    <message>
        <source>Translation memory…</source>
        <translation>Mémoire de traduction…</translation>
    </message>
    <message>
        <source>Concordance...</source>
        <translation>Concordance…</translation>
    </message>
    <message>
        <source>Reading the reference files of the translation memory…</source>
        <translation>Lecture des fichiers de référence de la mémoire de traduction…</translation>
    </message>
    <message>
        <source>Reading the reference files was cancelled: %1 of %2 not read this time</source>
        <translation>Lecture des fichiers de référence annulée : %1 sur %2 non lus cette fois</translation>
    </message>
    <message>
        <source>Preparing the translation memory…</source>
        <translation>Préparation de la mémoire de traduction…</translation>
    </message>
    <message>
        <source>Filling untranslated strings from the memory…</source>
        <translation>Remplissage des chaînes non traduites depuis la mémoire…</translation>
    </message>
</context>
<context>
    <name>quorvel::MemoryDialog</name>
    <message>
        <source>Translation memory</source>
        <translation>Mémoire de traduction</translation>
    </message>
    <message>
        <source>Language of the translations:</source>
        <translation>Langue des traductions :</translation>
    </message>
    <message>
        <source>e.g. de</source>
        <translation>p. ex. de</translation>
    </message>
    <message>
        <source>Reference files are remembered per language. PO files that declare another language are not used.</source>
        <translation>Les fichiers de référence sont mémorisés par langue. Les fichiers PO qui déclarent une autre langue ne sont pas utilisés.</translation>
    </message>
    <message>
        <source>Reference files (*.strdef, *.po, *.tmx):</source>
        <translation>Fichiers de référence (*.strdef, *.po, *.tmx) :</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Ajouter…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>&amp;Fill untranslated strings from the memory</source>
        <translation>&amp;Remplir les chaînes non traduites depuis la mémoire</translation>
    </message>
    <message>
        <source>Strings that are not marked translated and have no translation get the translation of an identical text; none is marked translated.</source>
        <translation>Les chaînes non marquées traduites et sans traduction reçoivent la traduction d’un texte identique ; aucune n’est marquée traduite.</translation>
    </message>
    <message>
        <source>Reference files</source>
        <translation>Fichiers de référence</translation>
    </message>
    <message>
        <source>Definition, PO and TMX files (*.strdef *.po *.pot *.tmx);;All files (*)</source>
        <translation>Fichiers de définitions, PO et TMX (*.strdef *.po *.pot *.tmx);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Filled %1 untranslated strings; they are not marked translated.</source>
        <translation>%1 chaînes non traduites remplies ; elles ne sont pas marquées traduites.</translation>
    </message>
    <message>
        <source>The memory holds %1 translations.</source>
        <translation>La mémoire contient %1 traductions.</translation>
    </message>
    <message>
        <source>Language of the translations</source>
        <translation>Langue des traductions</translation>
    </message>
    <message>
        <source>Cancelled: nothing was filled.</source>
        <translation>Annulé : rien n’a été rempli.</translation>
    </message>
</context>
<context>
    <name>quorvel::MergeReportWindow</name>
    <message>
        <source>Merge report</source>
        <translation>Rapport de fusion</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Old default text</source>
        <translation>Ancien texte par défaut</translation>
    </message>
    <message>
        <source>New default text</source>
        <translation>Nouveau texte par défaut</translation>
    </message>
    <message>
        <source>&amp;Bring back as draft</source>
        <translation>&amp;Reprendre comme brouillon</translation>
    </message>
    <message>
        <source>Bring back &amp;all as drafts</source>
        <translation>Reprendre &amp;toutes comme brouillons</translation>
    </message>
    <message>
        <source>The chosen translation that was not carried over goes back into its string, not marked translated</source>
        <translation>La traduction choisie qui n’a pas été reprise retourne dans sa chaîne, non marquée traduite</translation>
    </message>
    <message>
        <source>the file before the merge still holds them</source>
        <translation>le fichier d’avant la fusion les contient encore</translation>
    </message>
    <message>
        <source>kept in &quot;%1&quot;</source>
        <translation>gardées dans « %1 »</translation>
    </message>
    <message>
        <source>Merged version %1 into %2: </source>
        <translation>Version %1 fusionnée dans %2 : </translation>
    </message>
    <message>
        <source>new string</source>
        <translation>nouvelle chaîne</translation>
    </message>
    <message>
        <source>new strings</source>
        <translation>nouvelles chaînes</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>supprimée(s)</translation>
    </message>
    <message>
        <source>%1 with a changed default text (now untranslated)</source>
        <translation>%1 avec un texte par défaut modifié (désormais non traduites)</translation>
    </message>
    <message>
        <source>%1 not marked translated and not carried over (%2)</source>
        <translation>%1 non marquée(s) traduite(s) et non reprise(s) (%2)</translation>
    </message>
    <message>
        <source>translation</source>
        <translation>traduction</translation>
    </message>
    <message>
        <source>translations</source>
        <translation>traductions</translation>
    </message>
    <message>
        <source>%1 replaced by the merged file&apos;s own (%2)</source>
        <translation>%1 remplacée(s) par celle du fichier fusionné (%2)</translation>
    </message>
    <message>
        <source>no string is new or removed, and no default text changed.</source>
        <translation>aucune chaîne n’est nouvelle ou supprimée, et aucun texte par défaut n’a changé.</translation>
    </message>
    <message>
        <source>. Choose an entry to select its string.</source>
        <translation>. Choisissez une entrée pour sélectionner sa chaîne.</translation>
    </message>
    <message>
        <source>Default text changed, now untranslated (%1)</source>
        <translation>Texte par défaut modifié, désormais non traduite (%1)</translation>
    </message>
    <message>
        <source>New (%1)</source>
        <translation>Nouvelles (%1)</translation>
    </message>
    <message>
        <source>Removed (%1)</source>
        <translation>Supprimées (%1)</translation>
    </message>
    <message>
        <source>Translation not marked translated, not carried over (%1)</source>
        <translation>Traduction non marquée traduite, non reprise (%1)</translation>
    </message>
    <message>
        <source>Translation replaced by the merged file&apos;s own (%1)</source>
        <translation>Traduction remplacée par celle du fichier fusionné (%1)</translation>
    </message>
    <message>
        <source>Was translated before the merge</source>
        <translation>Était traduite avant la fusion</translation>
    </message>
    <message>
        <source>No longer in the definitions</source>
        <translation>N’est plus dans les définitions</translation>
    </message>
    <message>
        <source>translation: </source>
        <translation>traduction : </translation>
    </message>
    <message>
        <source>Translation not carried over:
</source>
        <translation>Traduction non reprise :
</translation>
    </message>
    <message>
        <source>now: </source>
        <translation>maintenant : </translation>
    </message>
    <message>
        <source>Translation before the merge:
</source>
        <translation>Traduction avant la fusion :
</translation>
    </message>
    <message>
        <source>The merged file&apos;s translation:
</source>
        <translation>Traduction du fichier fusionné :
</translation>
    </message>
</context>
<context>
    <name>quorvel::ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>quorvel::QualityPanel</name>
    <message>
        <source>acceptances of merged strings not revoked: </source>
        <translation>acceptations des chaînes fusionnées non révoquées : </translation>
    </message>
    <message>
        <source>Ignore this finding</source>
        <translation>Ignorer ce constat</translation>
    </message>
    <message>
        <source>not kept as accepted: </source>
        <translation>non gardé comme accepté : </translation>
    </message>
    <message>
        <source>(no suggestions)</source>
        <translation>(aucune suggestion)</translation>
    </message>
    <message>
        <source>Add to my dictionary</source>
        <translation>Ajouter à mon dictionnaire</translation>
    </message>
    <message>
        <source>not added to the word list: </source>
        <translation>non ajouté à la liste de mots : </translation>
    </message>
    <message>
        <source>Spelling language</source>
        <translation>Langue de l’orthographe</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>ignoring “%1” of string %2</source>
        <translation>ignorer « %1 » de la chaîne %2</translation>
    </message>
    <message>
        <source>Finding ignored; Ctrl+Alt+Z takes it back</source>
        <translation>Constat ignoré ; Ctrl+Alt+Z l’annule</translation>
    </message>
    <message>
        <source>adding “%1” to my dictionary</source>
        <translation>ajout de « %1 » à mon dictionnaire</translation>
    </message>
    <message>
        <source>“%1” added to my dictionary; Ctrl+Alt+Z takes it back</source>
        <translation>« %1 » ajouté à mon dictionnaire ; Ctrl+Alt+Z l’annule</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler : %1</translation>
    </message>
    <message>
        <source>Nothing to take back: no finding ignored, no word added</source>
        <translation>Rien à annuler : aucun constat ignoré, aucun mot ajouté</translation>
    </message>
    <message>
        <source>not taken back: </source>
        <translation>non annulé : </translation>
    </message>
    <message>
        <source>Taken back: %1</source>
        <translation>Annulé : %1</translation>
    </message>
</context>
<context>
    <name>quorvel::QualityState</name>
    <message>
        <source>no file is open</source>
        <translation>aucun fichier n’est ouvert</translation>
    </message>
    <message>
        <source>spelling is off</source>
        <translation>la vérification orthographique est désactivée</translation>
    </message>
</context>
<context>
    <name>quorvel::ReplaceDialog</name>
    <message>
        <source>not a valid expression: %1</source>
        <translation>expression non valide : %1</translation>
    </message>
    <message>
        <source>Replace in translations</source>
        <translation>Remplacer dans les traductions</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Chercher</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Remplacer par</translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation>&amp;Mots entiers</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>Regular e&amp;xpression</source>
        <translation>E&amp;xpression régulière</translation>
    </message>
    <message>
        <source>&amp;Unmark the changed strings (for review)</source>
        <translation>&amp;Démarquer les chaînes modifiées (pour relecture)</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>&amp;Replace all</source>
        <translation>&amp;Remplacer tout</translation>
    </message>
    <message>
        <source>U&amp;ndo the replacement</source>
        <translation>A&amp;nnuler le remplacement</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>C&amp;hercher :</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Remplacer &amp;par :</translation>
    </message>
    <message>
        <source>%1 translation(s) would change.</source>
        <translation>%1 traduction(s) changeraient.</translation>
    </message>
    <message>
        <source>%1 translation(s) replaced.</source>
        <translation>%1 traduction(s) remplacée(s).</translation>
    </message>
    <message>
        <source>%1 replacement(s) taken back.</source>
        <translation>%1 remplacement(s) annulé(s).</translation>
    </message>
</context>
<context>
    <name>quorvel::ShortcutOverlay</name>
    <message>
        <source>&lt;b&gt;Keyboard shortcuts&lt;/b&gt;</source>
        <translation>&lt;b&gt;Raccourcis clavier&lt;/b&gt;</translation>
    </message>
    <message>
        <source>In the %1: </source>
        <translation>%1 : </translation>
    </message>
    <message>
        <source>The arrow and page keys scroll; any other key or a click closes this list.</source>
        <translation>Les flèches et les touches de page font défiler ; toute autre touche ou un clic ferme cette liste.</translation>
    </message>
</context>
<context>
    <name>quorvel::Shortcuts</name>
    <message>
        <source>translation box</source>
        <translation>Zone de traduction</translation>
    </message>
    <message>
        <source>Keep the text, mark it translated (unless blank), go to the next untranslated string</source>
        <translation>Garder le texte, le marquer traduit (sauf s’il est vide), aller à la chaîne non traduite suivante</translation>
    </message>
    <message>
        <source>Keep the text without marking it translated, go to the next untranslated string</source>
        <translation>Garder le texte sans le marquer traduit, aller à la chaîne non traduite suivante</translation>
    </message>
    <message>
        <source>Next untranslated string, as &quot;Next to be translated&quot;</source>
        <translation>Chaîne non traduite suivante, comme « Suivante à traduire »</translation>
    </message>
    <message>
        <source>Previous untranslated string</source>
        <translation>Chaîne non traduite précédente</translation>
    </message>
    <message>
        <source>&quot;copy →&quot;: take over the default text, as one edit that Ctrl+Z takes back</source>
        <translation>« copier → » : reprendre le texte par défaut, en une modification que Ctrl+Z annule</translation>
    </message>
    <message>
        <source>&quot;Insert&quot;: the special character chosen in the list, at the caret</source>
        <translation>« Insérer » : le caractère spécial choisi dans la liste, au curseur</translation>
    </message>
    <message>
        <source>Check or clear &quot;Translated&quot;</source>
        <translation>Cocher ou décocher « Traduit »</translation>
    </message>
    <message>
        <source>Find in id, name, default text, translation and description</source>
        <translation>Chercher dans l’id, le nom, le texte par défaut, la traduction et la description</translation>
    </message>
    <message>
        <source>find bar</source>
        <translation>Barre de recherche</translation>
    </message>
    <message>
        <source>Next match, going round at the end</source>
        <translation>Résultat suivant, en reprenant au début à la fin</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Résultat précédent</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>Fermer la barre de recherche</translation>
    </message>
    <message>
        <source>Save now, as closing does (a file that cannot be saved where it is: Save As)</source>
        <translation>Enregistrer maintenant, comme à la fermeture (un fichier qui ne peut pas être enregistré là où il est : Enregistrer sous)</translation>
    </message>
    <message>
        <source>Save as another file, which is the working file from then on</source>
        <translation>Enregistrer sous un autre fichier, qui devient dès lors le fichier de travail</translation>
    </message>
    <message>
        <source>Replace in the translations of the whole file, shown before it is done</source>
        <translation>Remplacer dans les traductions de tout le fichier, montré avant d’être fait</translation>
    </message>
    <message>
        <source>Add the words selected in the default text, with the translation selected, to the file&apos;s glossary</source>
        <translation>Ajouter les mots sélectionnés dans le texte par défaut, avec la traduction sélectionnée, au glossaire du fichier</translation>
    </message>
    <message>
        <source>Ctrl+1 to Ctrl+3: put that term&apos;s translation into the translation box</source>
        <translation>Ctrl+1 à Ctrl+3 : mettre la traduction de ce terme dans la zone de traduction</translation>
    </message>
    <message>
        <source>Concordance: every string of the file and of the memory whose default text holds the selected words</source>
        <translation>Concordance : toutes les chaînes du fichier et de la mémoire dont le texte par défaut contient les mots sélectionnés</translation>
    </message>
    <message>
        <source>All strings in one table: sort, filter by state or finding, choose one to edit it</source>
        <translation>Toutes les chaînes dans un tableau : trier, filtrer par état ou constat, en choisir une pour la modifier</translation>
    </message>
    <message>
        <source>Show the report of the last merge again</source>
        <translation>Afficher de nouveau le rapport de la dernière fusion</translation>
    </message>
    <message>
        <source>The conflicts a merge of two branches left in the file, to resolve one by one</source>
        <translation>Les conflits qu’une fusion de deux branches a laissés dans le fichier, à résoudre un par un</translation>
    </message>
    <message>
        <source>Alt+1 to Alt+3: put that suggestion of the translation memory into the translation box, not marked translated</source>
        <translation>Alt+1 à Alt+3 : mettre cette suggestion de la mémoire de traduction dans la zone de traduction, non marquée traduite</translation>
    </message>
    <message>
        <source>Translation memory: reference files, filling untranslated strings</source>
        <translation>Mémoire de traduction : fichiers de référence, remplissage des chaînes non traduites</translation>
    </message>
    <message>
        <source>This list</source>
        <translation>Cette liste</translation>
    </message>
    <message>
        <source>About Quorvel</source>
        <translation>À propos de Quorvel</translation>
    </message>
    <message>
        <source>tree</source>
        <translation>Arbre</translation>
    </message>
    <message>
        <source>Go to the end of the translation box</source>
        <translation>Aller à la fin de la zone de traduction</translation>
    </message>
    <message>
        <source>tree and the name box</source>
        <translation>Arbre et zone du nom</translation>
    </message>
    <message>
        <source>Keep the text typed and put the focus on the tree</source>
        <translation>Garder le texte saisi et mettre le focus sur l’arbre</translation>
    </message>
    <message>
        <source>text boxes</source>
        <translation>Zones de texte</translation>
    </message>
    <message>
        <source>Line break</source>
        <translation>Saut de ligne</translation>
    </message>
    <message>
        <source>Close the editor; the file is saved</source>
        <translation>Fermer l’éditeur ; le fichier est enregistré</translation>
    </message>
    <message>
        <source>Every finding of the file in one list, with its whole text</source>
        <translation>Tous les constats du fichier dans une liste, chacun avec son texte entier</translation>
    </message>
    <message>
        <source>Take back the last &quot;Ignore this finding&quot; or &quot;Add to my dictionary&quot;</source>
        <translation>Annuler le dernier « Ignorer ce constat » ou « Ajouter à mon dictionnaire »</translation>
    </message>
    <message>
        <source>Next string with a finding</source>
        <translation>Chaîne suivante avec un constat</translation>
    </message>
    <message>
        <source>Previous string with a finding</source>
        <translation>Chaîne précédente avec un constat</translation>
    </message>
</context>
<context>
    <name>quorvel::StatusLine</name>
    <message>
        <source>Width %1 px</source>
        <translation>Largeur %1 px</translation>
    </message>
    <message>
        <source>No font chosen</source>
        <translation>Aucune police choisie</translation>
    </message>
    <message>
        <source>Wider than the preview field (%1 px): cut off</source>
        <translation>Plus large que le champ d’aperçu (%1 px) : coupé</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avancement</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Checks of the selected string</source>
        <translation>Contrôles de la chaîne sélectionnée</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>%1 of %2 translated (%3%)</source>
        <translation>%1 sur %2 traduites (%3 %)</translation>
    </message>
</context>
<context>
    <name>quorvel::StringOverview</name>
    <message>
        <source>All strings</source>
        <translation>Toutes les chaînes</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Untranslated</source>
        <translation>Non traduites</translation>
    </message>
    <message>
        <source>Drafts (not marked)</source>
        <translation>Brouillons (non marqués)</translation>
    </message>
    <message>
        <source>Translated</source>
        <translation>Traduit</translation>
    </message>
    <message>
        <source>With a finding</source>
        <translation>Avec un constat</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Afficher :</translation>
    </message>
    <message>
        <source>%1 of %2 strings</source>
        <translation>%1 chaînes sur %2</translation>
    </message>
</context>
<context>
    <name>quorvel::StringTableModel</name>
    <message>
        <source>budget: </source>
        <translation>budget : </translation>
    </message>
    <message>
        <source>translated</source>
        <translation>traduite</translation>
    </message>
    <message>
        <source>draft</source>
        <translation>brouillon</translation>
    </message>
    <message>
        <source>untranslated</source>
        <translation>non traduite</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Default text</source>
        <translation>Texte par défaut</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Constats</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
</context>
<context>
    <name>quorvel::SuggestionPanel</name>
    <message>
        <source>No suggestions from the translation memory</source>
        <translation>Aucune suggestion de la mémoire de traduction</translation>
    </message>
    <message>
        <source>Suggestions of the translation memory</source>
        <translation>Suggestions de la mémoire de traduction</translation>
    </message>
</context>
<context>
    <name>quorvel::TranslatorTools</name>
    <message>
        <source>Keep, mark translated and go on</source>
        <translation>Garder, marquer traduite et continuer</translation>
    </message>
    <message>
        <source>Keep without marking and go on</source>
        <translation>Garder sans marquer et continuer</translation>
    </message>
    <message>
        <source>Next untranslated string</source>
        <translation>Chaîne non traduite suivante</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Chercher…</translation>
    </message>
    <message>
        <source>Previous untranslated string</source>
        <translation>Chaîne non traduite précédente</translation>
    </message>
    <message>
        <source>Merge report</source>
        <translation>Rapport de fusion</translation>
    </message>
    <message>
        <source>Merge conflicts</source>
        <translation>Conflits de fusion</translation>
    </message>
    <message>
        <source>All strings</source>
        <translation>Toutes les chaînes</translation>
    </message>
    <message>
        <source>Replace in translations...</source>
        <translation>Remplacer dans les traductions…</translation>
    </message>
    <message>
        <source>Add to glossary</source>
        <translation>Ajouter au glossaire</translation>
    </message>
    <message>
        <source>Added to %1</source>
        <translation>Ajouté à %1</translation>
    </message>
    <message>
        <source>Not added to the glossary: </source>
        <translation>Non ajouté au glossaire : </translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>%1 translation(s) brought back as drafts</source>
        <translation>%1 traduction(s) reprise(s) comme brouillons</translation>
    </message>
    <message>
        <source>budget: </source>
        <translation>budget : </translation>
    </message>
    <message>
        <source>%1 of %2 translated%3</source>
        <translation>%1 sur %2 traduites%3</translation>
    </message>
    <message>
        <source>, %1 with a finding</source>
        <translation>, %1 avec un constat</translation>
    </message>
    <message>
        <source>The merge conflicts cannot be read: </source>
        <translation>Les conflits de fusion ne peuvent pas être lus : </translation>
    </message>
    <message>
        <source>%1 conflict(s) of a merge are left in this file (Ctrl+Shift+K)</source>
        <translation>%1 conflit(s) d’une fusion restent dans ce fichier (Ctrl+Maj+K)</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Constats</translation>
    </message>
    <message>
        <source>Undo ignore or add to dictionary</source>
        <translation>Annuler l’ignorance ou l’ajout au dictionnaire</translation>
    </message>
    <message>
        <source>Next finding</source>
        <translation>Constat suivant</translation>
    </message>
    <message>
        <source>Previous finding</source>
        <translation>Constat précédent</translation>
    </message>
    <message>
        <source>No findings in the file</source>
        <translation>Aucun constat dans le fichier</translation>
    </message>
    <message>
        <source>The merge report is not kept for the next start: </source>
        <translation>Le rapport de fusion n’est pas conservé pour le prochain démarrage : </translation>
    </message>
    <message>
        <source>Before the merge: “%1”</source>
        <translation>Avant la fusion : « %1 »</translation>
    </message>
    <message>
        <source>, translated “%1”</source>
        <translation>, traduit « %1 »</translation>
    </message>
    <message>
        <source> (commit to confirm)</source>
        <translation> (valider pour confirmer)</translation>
    </message>
    <message>
        <source>The report of the last merge is kept (Ctrl+Shift+M)</source>
        <translation>Le rapport de la dernière fusion est conservé (Ctrl+Maj+M)</translation>
    </message>
    <message>
        <source>The report of the last merge cannot be read: </source>
        <translation>Le rapport de la dernière fusion ne peut pas être lu : </translation>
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
        <translation>La place dont %1 dispose sur l’appareil :</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Largeur :</translation>
    </message>
    <message>
        <source>&amp;Lines:</source>
        <translation>Li&amp;gnes :</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Supprimer</translation>
    </message>
</context>
<context>
    <name>quorvel::WorkingFile</name>
    <message>
        <source>another editor</source>
        <translation>un autre éditeur</translation>
    </message>
    <message>
        <source>%1 on %2 (process %3) since %4 UTC</source>
        <translation>%1 sur %2 (processus %3) depuis %4 UTC</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is being edited by %2.

Open it read-only, open it anyway (each editor&apos;s save may then overwrite the other&apos;s work), or cancel?</source>
        <translation>« %1 » est en cours de modification par %2.

L’ouvrir en lecture seule, l’ouvrir quand même (l’enregistrement de chaque éditeur peut alors écraser le travail de l’autre) ou annuler ?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVERTISSEMENT</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Lecture seule</translation>
    </message>
    <message>
        <source>Open anyway</source>
        <translation>Ouvrir quand même</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The unsaved work kept for &quot;%1&quot; cannot be read (%2). It is left where it is.</source>
        <translation>Le travail non enregistré gardé pour « %1 » ne peut pas être lu (%2). Il est laissé où il est.</translation>
    </message>
    <message>
        <source> It was kept when the file was &quot;%1&quot;.</source>
        <translation> Il a été gardé quand le fichier s’appelait « %1 ».</translation>
    </message>
    <message>
        <source> The file was changed after that; what you restore replaces those changes when it is saved (the file as it is now goes to backup 1).</source>
        <translation> Le fichier a été modifié depuis ; ce que vous restaurez remplace ces modifications à l’enregistrement (le fichier tel qu’il est maintenant va dans la sauvegarde 1).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has unsaved work from %2 that was never saved: %3 string(s) differ from the file.%4%5

Restore it, discard it, or keep it for later?</source>
        <translation>« %1 » a du travail du %2 qui n’a jamais été enregistré : %3 chaîne(s) diffèrent du fichier.%4%5

Le restaurer, l’abandonner ou le garder pour plus tard ?</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Keep for later</source>
        <translation>Garder pour plus tard</translation>
    </message>
    <message>
        <source>The definitions before the merge could not be kept (%1); the merge was not made.</source>
        <translation>Les définitions d’avant la fusion n’ont pas pu être gardées (%1) ; la fusion n’a pas été faite.</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; is not writable</source>
        <translation>le dossier « %1 » n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>the file is write-protected</source>
        <translation>le fichier est protégé en écriture</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is being edited in another editor: choose another name.</source>
        <translation>« %1 » est en cours de modification dans un autre éditeur : choisissez un autre nom.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is open read-only: your changes cannot be saved to it.

Save them beside it as &quot;%2&quot;, discard them, or cancel?</source>
        <translation>« %1 » est ouvert en lecture seule : vos modifications ne peuvent pas y être enregistrées.

Les enregistrer à côté sous « %2 », les abandonner ou annuler ?</translation>
    </message>
    <message>
        <source>Save beside</source>
        <translation>Enregistrer à côté</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was renamed to &quot;%2&quot; since it was opened.

Save your definitions to &quot;%2&quot; (the same file, which then stays the working file), save them as &quot;%1&quot; again, or cancel?</source>
        <translation>« %1 » a été renommé en « %2 » depuis son ouverture.

Enregistrer vos définitions dans « %2 » (le même fichier, qui reste alors le fichier de travail), les enregistrer de nouveau sous « %1 » ou annuler ?</translation>
    </message>
    <message>
        <source>Save to the renamed file</source>
        <translation>Enregistrer dans le fichier renommé</translation>
    </message>
    <message>
        <source>Save under the old name</source>
        <translation>Enregistrer sous l’ancien nom</translation>
    </message>
    <message>
        <source>&quot;%1&quot; now leads to &quot;%2&quot;, not to the file that was opened (&quot;%3&quot;).

Save your definitions to the file that was opened (&quot;%3&quot;, its content goes to backup 1), save them beside it as &quot;%4&quot;, or cancel? Nothing is written to &quot;%2&quot;.</source>
        <translation>« %1 » mène maintenant à « %2 », et non au fichier qui a été ouvert (« %3 »).

Enregistrer vos définitions dans le fichier ouvert (« %3 », son contenu va dans la sauvegarde 1), les enregistrer à côté sous « %4 » ou annuler ? Rien n’est écrit dans « %2 ».</translation>
    </message>
    <message>
        <source>Save to the opened file</source>
        <translation>Enregistrer dans le fichier ouvert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed on disk since it was opened or saved here.

Overwrite it with your definitions (its content goes to backup 1), save yours beside it as &quot;%2&quot;, or cancel?</source>
        <translation>« %1 » a été modifié sur le disque depuis qu’il a été ouvert ou enregistré ici.

L’écraser avec vos définitions (son contenu va dans la sauvegarde 1), enregistrer les vôtres à côté sous « %2 » ou annuler ?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Écraser</translation>
    </message>
    <message>
        <source>Your definitions were saved as &quot;%1&quot;. &quot;%2&quot; keeps the content it was given on disk.</source>
        <translation>Vos définitions ont été enregistrées sous « %1 ». « %2 » garde le contenu qu’il a reçu sur le disque.</translation>
    </message>
</context>
<context>
    <name>quorvel::recovery</name>
    <message>
        <source>the folder is another user&apos;s, or others may use it</source>
        <translation>le dossier appartient à un autre utilisateur, ou d’autres peuvent s’en servir</translation>
    </message>
    <message>
        <source>the recovery journal is not open</source>
        <translation>le journal de récupération n’est pas ouvert</translation>
    </message>
</context>
</TS>
