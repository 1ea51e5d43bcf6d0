#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QLibrary;

// Renders texts as QR codes with libqrencode, which is loaded at run time:
// without the library there are simply no codes. All operations are static;
// GUI thread only.
class QRCodeGenerator : public QObject
{
    Q_OBJECT

public:
    // Loads the library once; a failed load is not retried until Uninitialize.
    static void Initialize();
    static void Uninitialize();
    // A width x height picture of the text's code, the dark modules reaching
    // the edges (no quiet zone). False, and the pixmap unchanged, for an
    // empty text, a non-square or empty size, or without the library.
    static bool GeneratePixmapFromText(QString& text, QPixmap& pixmap, int width, int height);

    // The library's name and major version for QLibrary ("qrencode", 4);
    // tests point it at a library that does not exist.
    static void setLibrary(const QString& name, int majorVersion);
    static bool isLoaded();

private:
    static QLibrary* s_library;
    static QString s_name;
    static int s_version;
};
