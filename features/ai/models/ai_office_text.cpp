/*
 * Extracts plain text from Word and Excel files held in memory. The bytes are opened as a zip
 * archive, the needed XML parts are inflated, and a token reader feeds them to small state
 * machines that follow element depth and collect text. Two kinds of limit apply: one on the bytes
 * inflated from an archive, one on the text produced from them. A false from a token handler stops
 * the reading, and the caller then gets no text at all rather than a partial one.
 */
#include "features/ai/models/ai_office_text.h"

#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::features::ai {
namespace {

// An archive in memory whose reads share one inflated-size budget.
class BoundedZip {
public:
    // The archive reads straight from bytes_ without owning it (the 0 argument), so the member
    // copy has to live as long as the archive. The destructor body discards the archive before the
    // members go.
    explicit BoundedZip(const QByteArray& bytes) : bytes_(bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error);
        if (source) {
            archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            // On success the archive takes over the source; on failure it stays with the caller
            // and has to be freed here.
            if (!archive_)
                zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~BoundedZip()
    {
        // Discard releases the archive without trying to write anything back.
        if (archive_)
            zip_discard(archive_);
    }
    // A copy would discard the same archive twice.
    BoundedZip(const BoundedZip&) = delete;
    BoundedZip& operator=(const BoundedZip&) = delete;

    bool isOpen() const { return archive_ != nullptr; }

    // List positions equal the archive's entry indexes, which read() expects. An entry without a
    // name is therefore kept as an empty string and not dropped. Call this only after isOpen() is
    // true.
    QStringList names() const
    {
        QStringList names;
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(archive_, zip_uint64_t(i), 0);
            names.append(name ? QString::fromUtf8(name) : QString());
        }
        return names;
    }

    // The inflated entry; none when it cannot be read or the budget runs out.
    std::optional<QByteArray> read(qsizetype index)
    {
        zip_file_t* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
        if (!file)
            return std::nullopt;
        // Closes the entry on each of the return paths below.
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
        QByteArray content;
        char chunk[64 * 1024];
        while (true) {
            const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                return content;
            // Charges the bytes really produced, not a size the archive declares, and does so
            // before they are stored. Nothing is given back afterwards: entries of 10 MB and 5 MB
            // use up 15 MB together, and once the budget is negative further reads with content
            // fail as well.
            budget_ -= got;
            if (budget_ < 0)
                return std::nullopt;
            content.append(chunk, qsizetype(got));
        }
    }

private:
    QByteArray bytes_;
    zip_t* archive_ = nullptr;
    qint64 budget_ = kOfficeInflatedLimit;
};

// Strict UTF-8, then XML without a document type declaration or entities.
// The handler sees each token; a false from it ends the read as a failure.
bool readXml(const QByteArray& bytes, const std::function<bool(QXmlStreamReader&)>& handle)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Malformed bytes refuse the whole part, unlike plain text files, where they are replaced.
    if (decoder.hasError())
        return false;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Built-in entities such as &amp; and numeric character references arrive as ordinary
        // characters, so normal documents still pass.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return false;
        // An Invalid token is withheld from the handler; the loop then ends and hasError() reports
        // the failure.
        if (token != QXmlStreamReader::Invalid && !handle(reader))
            return false;
    }
    return !reader.hasError();
}

// Text made from a document: pieces may repeat (nested runs, shared strings
// named by many cells), so what is produced has a bound of its own.
class TextBudget {
public:
    bool spend(qsizetype length)
    {
        // Spending exactly what is left still succeeds. Lengths are not negative, so once this has
        // failed it keeps failing.
        left_ -= length;
        return left_ >= 0;
    }

private:
    qint64 left_ = kOfficeInflatedLimit;
};

// How many of the open "t" elements lie deeper than the given depth.
qsizetype textsBelow(const std::vector<int>& textDepths, int depth)
{
    // With "t" open at depths 5 and 8, depth 3 gives 2 and depth 6 gives 1.
    return std::count_if(textDepths.begin(), textDepths.end(), [depth](int d) { return d > depth; });
}

QStringView localName(QStringView qualified)
{
    // "w:t" becomes "t". The prefix is cut off as text and not resolved to a namespace.
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// Word paragraphs, nested ones inside their outer paragraph and again on
// their own. Each text counts once for every open "t" below a paragraph.
class DocxParagraphs {
public:
    // Depth goes up before a start element is handled and down after its end element is handled,
    // so both see the same number and the right entry is popped. Example: a paragraph at depth 3
    // holds another at depth 7 with a "t" at depth 9; its "Hi" is added to both, so the result has
    // it on the outer line and again on the inner one.
    bool take(QXmlStreamReader& reader)
    {
        if (reader.isStartElement()) {
            ++depth_;
            const QStringView name = reader.qualifiedName();
            if (name == u"w:p") {
                // Keeps an index and not a reference, because appending further paragraphs may
                // move the strings. The list only grows, so the index stays valid, and an outer
                // paragraph comes before those nested in it.
                open_.push_back({depth_, paragraphs_.size()});
                paragraphs_.append(QString());
                return true;
            }
            const QStringView local = localName(name);
            // Tabs and breaks are added at once, without needing an open "t" around them.
            if (local == u"t")
                textDepths_.push_back(depth_);
            else if (local == u"tab")
                return add(QStringLiteral("\t"), false);
            else if (local == u"br" || local == u"cr")
                return add(QStringLiteral("\n"), false);
        } else if (reader.isEndElement()) {
            if (!open_.empty() && open_.back().depth == depth_)
                open_.pop_back();
            if (!textDepths_.empty() && textDepths_.back() == depth_)
                textDepths_.pop_back();
            // An empty element such as <w:br/> still yields a start and an end token, so the count
            // stays balanced.
            --depth_;
        } else if (reader.isCharacters() && !textDepths_.empty()) {
            // Characters outside a "t", such as indentation between tags, are ignored.
            return add(reader.text().toString(), true);
        }
        return true;
    }

    QString text() const
    {
        QString text;
        for (const QString& paragraph : paragraphs_)
            text += paragraph + u'\n';
        return text;
    }

private:
    struct Open {
        int depth;
        qsizetype index;
    };

    // Adds the piece to every open paragraph, once per open "t" inside it
    // when perText is set; false once the text outgrows the budget.
    bool add(const QString& piece, bool perText)
    {
        for (const Open& paragraph : open_) {
            const qsizetype times = perText ? textsBelow(textDepths_, paragraph.depth) : 1;
            // Charged before the repeated string is built, so an oversized repeat is refused
            // without allocating it. Characters seen outside a paragraph cost nothing, as the loop
            // then has no entries.
            if (!budget_.spend(piece.size() * times))
                return false;
            paragraphs_[paragraph.index] += piece.repeated(times);
        }
        return true;
    }

    int depth_ = 0;
    std::vector<Open> open_;
    std::vector<int> textDepths_;
    QStringList paragraphs_;
    TextBudget budget_;
};

// The shared strings: the texts of all "t" below each "si", joined.
class SharedStrings {
public:
    // The budget belongs to the caller and is used for the worksheets too, so it must outlive this
    // object.
    explicit SharedStrings(TextBudget& budget) : budget_(budget) {}

    bool take(QXmlStreamReader& reader)
    {
        if (reader.isStartElement()) {
            ++depth_;
            // Depth is at least 1 inside any element, which leaves 0 free to mean "no item open".
            // An "si" inside another one does not start a new string.
            if (itemDepth_ == 0 && reader.qualifiedName() == u"si") {
                itemDepth_ = depth_;
                // Appended even if no text follows: cells name strings by position, so a skipped
                // empty item would shift all later ones.
                strings_.append(QString());
            } else if (itemDepth_ > 0 && reader.qualifiedName() == u"t") {
                textDepths_.push_back(depth_);
            }
        } else if (reader.isEndElement()) {
            if (!textDepths_.empty() && textDepths_.back() == depth_)
                textDepths_.pop_back();
            if (itemDepth_ == depth_)
                itemDepth_ = 0;
            --depth_;
        } else if (reader.isCharacters() && itemDepth_ > 0 && !textDepths_.empty()) {
            const qsizetype times = qsizetype(textDepths_.size());
            if (!budget_.spend(reader.text().size() * times))
                return false;
            // Runs are joined without a separator: "Ab" and "c" in two runs of one item give
            // "Abc".
            strings_.last() += reader.text().toString().repeated(times);
        }
        return true;
    }

    const QStringList& strings() const { return strings_; }

private:
    TextBudget& budget_;
    int depth_ = 0;
    int itemDepth_ = 0;
    std::vector<int> textDepths_;
    QStringList strings_;
};

// One worksheet's rows: every "c" below a "row", by its type "t" and its
// first child "v"; blank rows are left out.
class WorksheetRows {
public:
    // The three references must outlive this object. Rows are appended to out, so text already
    // there from earlier sheets is kept.
    WorksheetRows(const QStringList& shared, TextBudget& budget, QString& out)
        : shared_(shared), budget_(budget), out_(out)
    {
    }

    // Row, cell and value are each tracked by the depth at which they opened, with 0 for closed. A
    // cell counts only inside a row and a value only inside a cell.
    bool take(QXmlStreamReader& reader)
    {
        if (reader.isStartElement()) {
            ++depth_;
            const QStringView name = reader.qualifiedName();
            if (rowDepth_ == 0 && name == u"row") {
                rowDepth_ = depth_;
                cells_.clear();
            } else if (rowDepth_ > 0 && cellDepth_ == 0 && name == u"c") {
                cellDepth_ = depth_;
                // Replaces the whole cell, so value, inline text and the hasValue flag of the
                // previous cell do not carry over.
                cell_ = Cell{reader.attributes().value(QStringLiteral("t")).toString()};
            } else if (cellDepth_ > 0 && name == u"v" && depth_ == cellDepth_ + 1 && !cell_.hasValue) {
                cell_.hasValue = true;
                valueDepth_ = depth_;
            } else if (cellDepth_ > 0 && name == u"t") {
                textDepths_.push_back(depth_);
            }
        } else if (reader.isEndElement()) {
            if (!textDepths_.empty() && textDepths_.back() == depth_)
                textDepths_.pop_back();
            if (valueDepth_ == depth_)
                valueDepth_ = 0;
            if (cellDepth_ == depth_) {
                cellDepth_ = 0;
                // Called at the end of the cell, when its value and inline text are complete.
                cells_.append(cellText());
            }
            if (rowDepth_ == depth_) {
                rowDepth_ = 0;
                if (!writeRow())
                    return false;
            }
            --depth_;
        } else if (reader.isCharacters() && cellDepth_ > 0) {
            // Value text is not charged here; it counts when its row is written. Inline text is
            // charged below before its repeat is built, and counts again as part of the row.
            if (valueDepth_ > 0)
                cell_.value += reader.text();
            const qsizetype times = qsizetype(textDepths_.size());
            if (times > 0) {
                if (!budget_.spend(reader.text().size() * times))
                    return false;
                cell_.inlineText += reader.text().toString().repeated(times);
            }
        }
        return true;
    }

private:
    struct Cell {
        QString type;
        bool hasValue = false;
        QString value;
        QString inlineText;
    };

    QString cellText() const
    {
        // Type "s" holds a position in the shared strings: with A, B, C a value of 2 gives "C". A
        // position that is out of range or not a number gives an empty string, so the cell still
        // takes its column.
        if (cell_.type == u"s") {
            bool ok = false;
            const qsizetype index = cell_.value.trimmed().toLongLong(&ok);
            return ok && index >= 0 && index < shared_.size() ? shared_[index] : QString();
        }
        if (cell_.type == u"inlineStr")
            return cell_.inlineText;
        // Other types keep the stored value as it is, without number or date formatting; a boolean
        // true reads "1".
        return cell_.value;
    }

    bool writeRow()
    {
        // A row without cells counts as blank too. Leaving it out is not a failure, hence the
        // true.
        const bool blank =
            std::all_of(cells_.begin(), cells_.end(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
        if (blank)
            return true;
        // Empty cells inside a kept row stay as empty columns: "A", "" and "5" become A, two tabs,
        // 5 and a line break, which costs 5 units of the budget.
        const QString row = cells_.join(u'\t') + u'\n';
        if (!budget_.spend(row.size()))
            return false;
        out_ += row;
        return true;
    }

    const QStringList& shared_;
    TextBudget& budget_;
    QString& out_;
    int depth_ = 0;
    int rowDepth_ = 0;
    int cellDepth_ = 0;
    int valueDepth_ = 0;
    std::vector<int> textDepths_;
    Cell cell_;
    QStringList cells_;
};

} // namespace

std::optional<QString> docxText(const QByteArray& bytes)
{
    BoundedZip zip(bytes);
    if (!zip.isOpen())
        return std::nullopt;
    // The name must match exactly, including case, and its position doubles as the entry index for
    // read().
    const qsizetype index = zip.names().indexOf(QStringLiteral("word/document.xml"));
    if (index < 0)
        return std::nullopt;
    const std::optional<QByteArray> document = zip.read(index);
    if (!document || document->isEmpty())
        return std::nullopt;
    DocxParagraphs paragraphs;
    if (!readXml(*document, [&](QXmlStreamReader& reader) { return paragraphs.take(reader); }))
        return std::nullopt;
    // Each paragraph ends with a line break, even an empty one, so the text can consist of white
    // space alone.
    return paragraphs.text();
}

} // namespace tessaly::features::ai

namespace tessaly::features::ai {

std::optional<QString> xlsxText(const QByteArray& bytes)
{
    BoundedZip zip(bytes);
    if (!zip.isOpen())
        return std::nullopt;
    QStringList names = zip.names();
    // Part names are matched without regard to case. Only the strings change, not their positions,
    // so the indexes remain usable for reading.
    for (QString& name : names)
        name = name.toLower();
    // One budget for the shared strings and all sheets together, so many sheets cannot each use
    // the full amount.
    TextBudget budget;

    QStringList shared;
    // Read before the sheets, whose cells refer to it by position. A workbook without this part is
    // accepted, but one whose part cannot be read is refused.
    if (const qsizetype index = names.indexOf(QStringLiteral("xl/sharedstrings.xml")); index >= 0) {
        const std::optional<QByteArray> part = zip.read(index);
        SharedStrings strings(budget);
        if (!part || !readXml(*part, [&](QXmlStreamReader& reader) { return strings.take(reader); }))
            return std::nullopt;
        shared = strings.strings();
    }

    std::vector<qsizetype> sheets;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The ending keeps out relationship files beside the sheets, such as
        // xl/worksheets/_rels/sheet1.xml.rels.
        if (names[i].startsWith(QStringLiteral("xl/worksheets/")) && names[i].endsWith(QStringLiteral(".xml")))
            sheets.push_back(i);
    }
    if (sheets.empty())
        return std::nullopt;
    // Plain character order: sheet10.xml comes before sheet2.xml.
    std::stable_sort(sheets.begin(), sheets.end(), [&](qsizetype a, qsizetype b) { return names[a] < names[b]; });

    QString text;
    for (const qsizetype index : sheets) {
        const std::optional<QByteArray> part = zip.read(index);
        // A new object for each sheet starts with no open row or cell, while shared strings,
        // budget and output carry on.
        WorksheetRows rows(shared, budget, text);
        // One unreadable sheet discards the text of the sheets before it as well.
        if (!part || !readXml(*part, [&](QXmlStreamReader& reader) { return rows.take(reader); }))
            return std::nullopt;
        // Leaves an empty line after each sheet. A sheet without rows still adds this line break.
        text += u'\n';
    }
    return text;
}

} // namespace tessaly::features::ai
