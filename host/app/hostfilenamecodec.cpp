#include "hostfilenamecodec.h"

namespace {

// Bytes that are no UTF-8 stand as U+DC00 + byte: lone low surrogates that
// decoding valid UTF-8 never gives (UTF-8 encoded surrogates are themselves
// invalid and come out byte by byte).
constexpr ushort kEscapeBase = 0xDC00;

bool isContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// Length of the sequence a lead byte opens; 0 when it opens none.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the byte after a lead byte keeps the sequence shortest-form, off
// the surrogates and at most U+10FFFF.
bool secondByteFits(uchar lead, uchar second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return isContinuation(second);
    }
}

// How many bytes from data on form a sequence, as far as they go: the full
// length when the sequence is complete, fewer when the bytes end inside a
// sequence that may still be completed, 0 when the first byte starts none.
int validPrefix(const uchar *data, int available, int *length)
{
    *length = sequenceLength(data[0]);
    if (*length <= 1)
        return *length;
    int n = 1;
    for (; n < *length && n < available; ++n) {
        const bool fits = n == 1 ? secondByteFits(data[0], data[1]) : isContinuation(data[n]);
        if (!fits)
            return 0;
    }
    return n;
}

uint decodeSequence(const uchar *data, int length)
{
    static const uchar leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint code = data[0] & leadMask[length];
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (data[i] & 0x3F);
    return code;
}

void appendUtf8(QByteArray &out, uint code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

void HostFileNameCodec::installForLocale()
{
    QTextCodec *locale = QTextCodec::codecForLocale();
    if (!locale || locale->mibEnum() != 106)
        return;
    // Qt owns registered codecs and deletes them at exit.
    QTextCodec::setCodecForLocale(new HostFileNameCodec);
}

QByteArray HostFileNameCodec::name() const
{
    return QByteArrayLiteral("UTF-8 with file-name bytes");
}

int HostFileNameCodec::mibEnum() const
{
    // Not 106: Qt looks UTF-8 up by that number (for XML, for instance), and
    // those readers must keep replacing what is no UTF-8.
    return -106;
}

QString HostFileNameCodec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    // A sequence cut off at the end of the previous call continues here.
    QByteArray bytes;
    if (state && state->remainingChars > 0) {
        for (int i = 0; i < state->remainingChars && i < 3; ++i)
            bytes.append(char(state->state_data[i]));
        state->remainingChars = 0;
    }
    bytes.append(in, length);

    QString out;
    out.reserve(bytes.size());
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        int full = 0;
        const int n = validPrefix(data + i, size - i, &full);
        if (n == full && n > 0) {
            const uint code = decodeSequence(data + i, n);
            if (QChar::requiresSurrogates(code)) {
                out.append(QChar(QChar::highSurrogate(code)));
                out.append(QChar(QChar::lowSurrogate(code)));
            } else {
                out.append(QChar(ushort(code)));
            }
            i += n;
        } else if (n > 0 && i + n == size && state) {
            // The bytes end inside a sequence: keep them for the next call.
            for (int k = 0; k < n; ++k)
                state->state_data[k] = data[i + k];
            state->remainingChars = n;
            i += n;
        } else {
            out.append(QChar(ushort(kEscapeBase + data[i])));
            ++i;
        }
    }
    return out;
}

QByteArray HostFileNameCodec::convertFromUnicode(const QChar *in, int length, ConverterState *state) const
{
    QByteArray out;
    out.reserve(length * 3);
    int i = 0;
    ushort pendingHigh = 0;
    if (state && state->remainingChars > 0) {
        pendingHigh = ushort(state->state_data[0]);
        state->remainingChars = 0;
    }
    const auto unpaired = [&] {
        out.append('?');
        if (state)
            ++state->invalidChars;
    };
    if (pendingHigh) {
        if (length > 0 && in[0].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(pendingHigh, in[0].unicode()));
            i = 1;
        } else {
            unpaired();
        }
    }
    for (; i < length; ++i) {
        const ushort u = in[i].unicode();
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < length && in[i + 1].isLowSurrogate()) {
                appendUtf8(out, QChar::surrogateToUcs4(u, in[i + 1].unicode()));
                ++i;
            } else if (i + 1 == length && state) {
                state->state_data[0] = u;
                state->remainingChars = 1;
            } else {
                unpaired();
            }
        } else if (QChar::isLowSurrogate(u)) {
            if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF)
                out.append(char(u - kEscapeBase));
            else
                unpaired();
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}
