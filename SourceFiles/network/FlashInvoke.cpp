/*
 * Turns a function call into the XML of the Flash external interface and back. Encoding runs from
 * encodeFlashInvoke to encodeFlashValue, which reaches itself again through appendProperty for
 * nested lists and maps. Decoding is flat: decodeFlashInvoke passes the children of the arguments
 * element to decodeFlashValue one by one. The two directions are not mirror images, as numbers are
 * written as "number" but read from "int".
 */
#include "FlashInvoke.h"

namespace {

QDomElement textElement(QDomDocument& document, const QString& tag, const QString& text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    return element;
}

void appendProperty(QDomDocument& document, QDomElement& container, const QString& id, const QVariant& value)
{
    QDomElement property = document.createElement(QStringLiteral("property"));
    property.setAttribute(QStringLiteral("id"), id);
    encodeFlashValue(document, property, value);
    container.appendChild(property);
}

} // namespace

void encodeFlashValue(QDomDocument& document, QDomElement& parent, const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Bool:
        parent.appendChild(document.createElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false")));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        parent.appendChild(textElement(document, QStringLiteral("number"), value.toString()));
        break;
    case QMetaType::Double:
        // Keeps six significant digits: 3.14159265 is written as 3.14159 and 1234567.0 as
        // 1.23457e+06.
        parent.appendChild(textElement(document, QStringLiteral("number"), QString::number(value.toDouble(), 'g', 6)));
        break;
    case QMetaType::QString:
        parent.appendChild(textElement(document, QStringLiteral("string"), value.toString()));
        break;
    case QMetaType::QVariantList: {
        QDomElement array = document.createElement(QStringLiteral("array"));
        const QVariantList items = value.toList();
        // The position becomes the property's id, counted from 0: a list of true and "a" gives
        // property 0 with a true element and property 1 with a string.
        for (int i = 0; i < items.size(); ++i)
            appendProperty(document, array, QString::number(i), items.at(i));
        parent.appendChild(array);
        break;
    }
    case QMetaType::QVariantMap: {
        QDomElement object = document.createElement(QStringLiteral("object"));
        const QVariantMap entries = value.toMap();
        // A QVariantMap is walked in key order, so the output does not depend on the order of
        // insertion.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            appendProperty(document, object, it.key(), it.value());
        parent.appendChild(object);
        break;
    }
    default:
        // As an argument, such a value vanishes and later ones move up a place; in a list or map
        // its property stays, but empty.
        break; // no element for this type
    }
}

void decodeFlashValue(const QDomElement& element, QVariantList& values)
{
    const QString tag = element.tagName();
    if (tag == QLatin1String("true"))
        values.append(true);
    else if (tag == QLatin1String("false"))
        values.append(false);
    else if (tag == QLatin1String("string"))
        values.append(element.text());
    else if (tag == QLatin1String("int"))
        values.append(element.text().toInt());
}

QString encodeFlashInvoke(const QString& name, const QVariantList& values)
{
    QDomDocument document;
    QDomElement invoke = document.createElement(QStringLiteral("invoke"));
    invoke.setAttribute(QStringLiteral("name"), name);
    invoke.setAttribute(QStringLiteral("returntype"), QStringLiteral("xml"));
    if (!values.isEmpty()) {
        QDomElement arguments = document.createElement(QStringLiteral("arguments"));
        for (const QVariant& value : values)
            encodeFlashValue(document, arguments, value);
        invoke.appendChild(arguments);
    }
    document.appendChild(invoke);
    // An indent of -1 suppresses line breaks as well; 0 would still put them in.
    return document.toString(-1);
}

void decodeFlashInvoke(const QString& xml, QString& name, QVariantList& values)
{
    name.clear();
    values.clear();
    QDomDocument document;
    document.setContent(xml);
    const QDomElement root = document.documentElement();
    // A document without a root ends here too, since a null element has an empty tag name.
    if (root.tagName() != QLatin1String("invoke"))
        return;
    name = root.attribute(QStringLiteral("name"));
    const QDomElement arguments = root.firstChildElement(QStringLiteral("arguments"));
    // Walks elements only, skipping text and comments between them. Without an arguments element
    // the first child is null and the loop does not run.
    for (QDomElement child = arguments.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        decodeFlashValue(child, values);
}
