/*
 * Splits a complete multipart/form-data body into its parts and rejects the whole body at the
 * first deviation. parse() takes the boundary from the content type, then walks from delimiter to
 * delimiter; readHeaders() checks each part's head and passes the disposition value on to
 * readDisposition(), which reads its parameters with readQuoted(). Failures travel back as false
 * with a reason set by fail(), and the caller's list is assigned only once the closing delimiter
 * has been accepted.
 */
#include "MultipartForm.h"

namespace {

constexpr int kMaxParts = 32;
constexpr int kMaxBoundary = 70;

bool isBoundaryChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
           || QByteArray("'()+_,-./:=? ").contains(c);
}

// Reads a quoted-string at text[*pos] (the opening quote), with backslash
// pairs; false when it does not close or holds a line break.
bool readQuoted(const QByteArray& text, int* pos, QByteArray* out)
{
    // On success *pos moves just past the closing quote; on failure it stays where it was. The
    // input "a\"b" in quotes yields a"b, the backslash being dropped.
    if (*pos >= text.size() || text.at(*pos) != '"')
        return false;
    out->clear();
    for (int i = *pos + 1; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n')
            return false;
        if (c == '\\') {
            if (++i >= text.size())
                return false;
            out->append(text.at(i));
        } else if (c == '"') {
            *pos = i + 1;
            return true;
        } else {
            out->append(c);
        }
    }
    return false;
}

void skipBlanks(const QByteArray& text, int* pos)
{
    while (*pos < text.size() && (text.at(*pos) == ' ' || text.at(*pos) == '\t'))
        ++*pos;
}

bool fail(QString* error, const char* why)
{
    // The error pointer may be null. Returning false lets callers report and leave in one
    // statement.
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

// form-data; name="..."[; filename="..."], parameters once each.
bool readDisposition(const QByteArray& value, MultipartPart* part, QString* error)
{
    int pos = 0;
    skipBlanks(value, &pos);
    // Only the prefix is compared here; "form-datax" fails below, where the next character must be
    // a semicolon.
    if (!value.mid(pos, 9).toLower().startsWith("form-data"))
        return fail(error, "part is not form-data");
    pos += 9;
    bool haveName = false;
    while (true) {
        skipBlanks(value, &pos);
        if (pos >= value.size())
            break;
        if (value.at(pos) != ';')
            return fail(error, "bad Content-Disposition");
        ++pos;
        skipBlanks(value, &pos);
        // The key is everything up to the equals sign, so stray text becomes part of it: foo;
        // name="a" gives the key "foo; name", which is refused as unexpected. A trailing semicolon
        // fails for want of an equals sign.
        const int equals = value.indexOf('=', pos);
        if (equals < 0)
            return fail(error, "bad Content-Disposition parameter");
        const QByteArray key = value.mid(pos, equals - pos).trimmed().toLower();
        pos = equals + 1;
        QByteArray text;
        if (!readQuoted(value, &pos, &text))
            return fail(error, "unquoted or broken Content-Disposition parameter");
        const QString decoded = QString::fromUtf8(text);
        // fromUtf8() puts replacement characters in place of invalid bytes, so text that does not
        // encode back to the same bytes was not valid UTF-8.
        if (decoded.toUtf8() != text || decoded.contains(QChar(0)))
            return fail(error, "Content-Disposition parameter is not UTF-8 text");
        if (key == "name" && !haveName) {
            part->name = decoded;
            haveName = true;
        } else if (key == "filename" && !part->hasFileName) {
            part->fileName = decoded;
            // Kept apart from the text so that filename="" still counts as present, and a second
            // filename is refused even then.
            part->hasFileName = true;
        } else {
            return fail(error, "unexpected or repeated Content-Disposition parameter");
        }
    }
    if (!haveName || part->name.isEmpty())
        return fail(error, "part without a name");
    return true;
}

bool readHeaders(const QByteArray& head, MultipartPart* part, QString* error)
{
    bool haveDisposition = false;
    bool haveType = false;
    int start = 0;
    // The caller cuts the head before its final blank line, so the last header has no CR LF; end
    // then becomes the size, and start = size + 2 ends the loop. An empty head still runs once and
    // fails as malformed.
    while (start <= head.size()) {
        int end = head.indexOf("\r\n", start);
        if (end < 0)
            end = head.size();
        const QByteArray text = head.mid(start, end - start);
        start = end + 2;
        // The split is on CR LF pairs, so a CR or LF left inside a line stood alone.
        if (text.contains('\r') || text.contains('\n'))
            return fail(error, "header line without CR LF");
        const int colon = text.indexOf(':');
        if (colon <= 0)
            return fail(error, "malformed part header");
        const QByteArray name = text.left(colon).trimmed().toLower();
        const QByteArray value = text.mid(colon + 1).trimmed();
        if (name == "content-disposition" && !haveDisposition) {
            if (!readDisposition(value, part, error))
                return false;
            haveDisposition = true;
        } else if (name == "content-type" && !haveType) {
            part->contentType = value;
            haveType = true;
        } else {
            return fail(error, "unexpected or repeated part header");
        }
    }
    return haveDisposition || fail(error, "part without Content-Disposition");
}

} // namespace

QByteArray MultipartForm::boundaryOf(const QByteArray& contentType)
{
    const QList<QByteArray> fields = contentType.split(';');
    if (fields.value(0).trimmed().toLower() != "multipart/form-data")
        return QByteArray();
    QByteArray boundary;
    for (int i = 1; i < fields.size(); ++i) {
        const QByteArray field = fields.at(i).trimmed();
        const int equals = field.indexOf('=');
        // No parameter but boundary is accepted, so a charset or a trailing semicolon invalidates
        // the type. A boundary that is already filled in means this one is a repeat.
        if (equals < 0 || field.left(equals).trimmed().toLower() != "boundary" || !boundary.isEmpty())
            return QByteArray();
        boundary = field.mid(equals + 1).trimmed();
        if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        // An empty value has to stop here, or a later boundary parameter would pass as the first.
        if (boundary.isEmpty())
            return QByteArray();
    }
    // A type without a boundary parameter falls through these checks and returns empty as well.
    if (boundary.size() > kMaxBoundary || boundary.endsWith(' '))
        return QByteArray();
    for (const char c : boundary)
        if (!isBoundaryChar(c))
            return QByteArray();
    return boundary;
}

bool MultipartForm::parse(const QByteArray& contentType, const QByteArray& body, QList<MultipartPart>* parts,
                          QString* error)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return fail(error, "not multipart/form-data with a valid boundary");
    // For boundary X the body must start with "--X" CR LF, and later delimiters are CR LF "--X".
    // That leading CR LF belongs to the delimiter, so it is not part of the content before it.
    const QByteArray opening = "--" + boundary + "\r\n";
    const QByteArray delimiter = "\r\n--" + boundary;
    if (!body.startsWith(opening))
        return fail(error, "body does not open with the boundary");
    QList<MultipartPart> read;
    int pos = opening.size();
    while (true) {
        // Reached only when another part has been announced, so 32 parts pass and a 33rd is
        // refused.
        if (read.size() >= kMaxParts)
            return fail(error, "too many parts");
        const int headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return fail(error, "part head does not end");
        MultipartPart part;
        if (!readHeaders(body.mid(pos, headEnd - pos), &part, error))
            return false;
        const int bodyStart = headEnd + 4;
        // The first match ends the part. An empty part has the delimiter right at bodyStart and
        // gets a body of length 0. Content holding CR LF "--Xy" under boundary X also matches, and
        // is rejected below because "y" follows.
        const int bodyEnd = body.indexOf(delimiter, bodyStart);
        if (bodyEnd < 0)
            return fail(error, "part does not end with the boundary");
        part.body = body.mid(bodyStart, bodyEnd - bodyStart);
        read << part;
        pos = bodyEnd + delimiter.size();
        // CR LF after the delimiter announces another part, and "--" closes the body.
        if (body.mid(pos, 2) == "\r\n") {
            pos += 2;
            continue;
        }
        if (body.mid(pos, 2) != "--")
            return fail(error, "boundary followed by neither CR LF nor --");
        pos += 2;
        // After the closing delimiter the body may hold one CR LF or nothing at all.
        if (body.mid(pos) != "\r\n" && pos != body.size())
            return fail(error, "data after the closing boundary");
        break;
    }
    *parts = read;
    return true;
}
