#pragma once

class QDomElement;

// Fills the theme tables from a theme document's root element. Entries are
// resolved against the tables as they stand at that point of the document, so
// a theme names colours, fonts, pictures and referenced styles before the
// styles that use them.
void parseTheme(const QDomElement& root);
