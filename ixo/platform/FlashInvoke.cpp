/*
 * Writes player calls as XML text and reads them back. parse walks the tokens once, with two flags
 * for its position, and fills a local object, so the caller's one stays untouched when the text is
 * refused.
 */
#include "FlashInvoke.h"

#include <QXmlStreamReader>

bool FlashInvoke::parse(const QString& text, FlashInvoke* call)
{
    QXmlStreamReader xml(text);
    FlashInvoke read;
    bool inArguments = false;
    bool seenInvoke = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringRef element = xml.name();
            // The first element has to be invoke; after it only arguments and, inside that, string
            // may open, so a nested invoke is refused.
            if (!seenInvoke) {
                if (element != QLatin1String("invoke"))
                    return false;
                seenInvoke = true;
                read.name = xml.attributes().value(QLatin1String("name")).toString();
            } else if (element == QLatin1String("arguments") && !inArguments) {
                inArguments = true;
            } else if (element == QLatin1String("string") && inArguments) {
                // This reads on to the closing tag of the string. A child element in it raises a
                // reader error, which the hasError() check after the loop turns into a refusal.
                read.arguments << xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            } else {
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("arguments")) {
            // Strings count only between the arguments tags; one that follows the closing tag is
            // refused.
            inArguments = false;
        } else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            return false;
        }
    }
    if (xml.hasError() || !seenInvoke || read.name.isEmpty())
        return false;
    *call = read;
    return true;
}

QString FlashInvoke::playVideo(const QString& address)
{
    // Escaping turns an ampersand in the address into an entity, which parse reads back as the
    // plain character.
    return QStringLiteral("<invoke name=\"PlayVideo\" returntype=\"xml\"><arguments><string>") + address.toHtmlEscaped()
           + QStringLiteral("</string></arguments></invoke>");
}

QString FlashInvoke::stopVideo()
{
    return QStringLiteral("<invoke name=\"StopVideo\" returntype=\"xml\"/>");
}
