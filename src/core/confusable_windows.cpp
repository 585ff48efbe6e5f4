#include "core/confusable.h"

#include <QList>
#include <algorithm>
#include <cstddef>

namespace darvel {

namespace {
struct ConfusableEntry {
    char32_t from;
    std::size_t offset;
    std::size_t length;
};
// ICU's skeletons, written by darvel-confusable-table when scripts/windows builds (Windows has no ICU of
// its own that every supported version carries).
#include DARVEL_CONFUSABLE_TABLE
} // namespace

QString ConfusableSkeleton(const QString& text) {
    // As ICU works it out: the canonical decomposition, each character replaced by its skeleton, and
    // the decomposition again.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString skeleton;
    skeleton.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        const auto* end = std::end(kConfusables);
        const auto* found = std::lower_bound(std::begin(kConfusables), end, c,
                                             [](const ConfusableEntry& e, char32_t v) { return e.from < v; });
        if (found != end && found->from == c)
            skeleton.append(QStringView(kSkeletonText + found->offset, qsizetype(found->length)));
        else
            skeleton.append(QString::fromUcs4(&c, 1));
    }
    return skeleton.normalized(QString::NormalizationForm_D);
}

} // namespace darvel
