#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A function call in the XML of the Flash Player external interface:
// <invoke name="..." returntype="xml"><arguments>...</arguments></invoke>.

// The call as text, without added whitespace; no "arguments" element for an
// empty list. Values of types the protocol has no element for are left out.
QString encodeFlashInvoke(const QString& name, const QVariantList& values);

// Clears both outputs, then reads an "invoke" root: its name and the values
// of its first "arguments" element. Only "true", "false", "string" and "int"
// elements give values; anything unreadable gives nothing.
void decodeFlashInvoke(const QString& xml, QString& name, QVariantList& values);

// Appends the element of one value to parent, recursing into lists and maps.
void encodeFlashValue(QDomDocument& document, QDomElement& parent, const QVariant& value);

// Appends the value of one element, when it has one.
void decodeFlashValue(const QDomElement& element, QVariantList& values);
