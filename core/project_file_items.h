#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/number_texts.h"
#include "engine/channel_state.h"

// The pieces of a project file that its writer and its reader share: the
// split into items, the conversion of an item to its target and the
// numbers' form in the file. For the project file's own code only.
namespace hydrolark::file_items {

// Fixed items before the points: lines 1 to 18.
inline constexpr int kFixedItems = 18;

struct Item {
    bool quoted = false;
    // Between the quotes of a text; the item with blanks around it removed
    // otherwise (empty for an empty item).
    QString content;
};

enum class Split { Ok, Malformed, TooMany };

// Files of this program are UTF-8; older files of the format are in the
// Windows code page.
QString DecodeFileText(const QByteArray& bytes);

// Splits at commas and line ends outside quotes; stops past `maxItems`.
Split SplitItems(QStringView text, std::vector<Item>& items, qsizetype maxItems);

// The sum of LeadingValue over the first `count` items' content.
double SumOfItems(const std::vector<Item>& items, std::size_t count);

// The whole text as a number in the file's own notation.
std::optional<double> FileNumber(const QString& text);

// An item as a text, a 16-bit integer, a boolean, the checksum.
QString ItemText(const Item& item, const NumberTexts& numbers);
bool FitsInt16(double x);
std::optional<int> ItemInt16(const Item& item, const NumberTexts& numbers);
std::optional<bool> ItemBool(const Item& item, const NumberTexts& numbers);
std::optional<double> ChecksumValue(const Item& item);

// Writing: a quoted text, a point cell (empty stays empty), the checksum.
QString QuotedText(const QString& text);
QString PointCell(const QString& text);
QString ChecksumText(double sum);
// Digits as the reader takes them.
int NearestDigits(int digits);

// A text as a marked file stores it; nothing when it cannot be marked.
std::optional<QString> FileFormText(const QString& text, const NumberTexts& numbers);
// A text of a marked file in the reader's form.
QString RegionalFormText(const QString& text, const NumberTexts& numbers);
// Whether the file's numbers are in its own form.
bool IsMarked(const std::vector<Item>& items);

// Every text of a project that may hold a number: the eight input fields
// and the point cells of rows 1..count.
template <typename Texts, typename Visit>
void ForEachNumberText(Texts& texts, Visit visit) {
    for (auto* field : {&texts.tbFlow, &texts.tbDepth, &texts.tbMann, &texts.tbSlope,
                        &texts.tbDiameter, &texts.tbBaseWidth, &texts.tbSSR, &texts.tbSSL}) {
        visit(*field);
    }
    const int count = std::clamp(texts.IrregCount, 0, kMaxFilePoints);
    for (int i = 1; i <= count; ++i) {
        for (int col = 1; col <= 3; ++col) {
            visit(texts.IrregTable[i][col]);
        }
    }
}

}  // namespace hydrolark::file_items
