/*
 * Suggests a known function for an unknown name by measuring the case-folded name against each
 * function's full name and against its part after the first underscore. The closest match within a
 * third of the candidate's length, and at least one edit, wins; on a tie, the earlier function is
 * kept.
 */
#include "names.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "text.h"

namespace grox::command_line {

namespace {

// The Levenshtein distance between a and b, in one row of the table.
size_t EditDistance(std::string_view a, std::string_view b) {
    // The row holds the distances from the current prefix of a to each prefix of b, starting at
    // 0..|b| for the empty prefix; for "ad" against "add", the last cell ends at 1.
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        // Before row[j-1] is overwritten, the previous row's value there is kept in diagonal to
        // cost the substitution.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

const FunctionInfo* NearestFunction(const Module& module, std::string_view name) {
    // Names longer than any function's are no misspelling of one, and cost nothing to refuse.
    constexpr size_t kLongestName = 64;
    if (name.size() > kLongestName) return nullptr;
    const std::string wanted = LowerCase(name);
    const FunctionInfo* nearest = nullptr;
    size_t nearestDistance = 0;
    for (const FunctionInfo& function : module.Functions()) {
        const std::string full = LowerCase(function.name);
        const size_t underscore = full.find('_');
        // "grox_add" yields the stem "add"; with no underscore, the full name is tried twice at no
        // extra effect.
        const std::string_view stem = underscore == std::string::npos ? std::string_view(full)
                                                                      : std::string_view(full).substr(underscore + 1);
        for (std::string_view candidate : {std::string_view(full), stem}) {
            const size_t distance = EditDistance(wanted, candidate);
            // A three-letter candidate allows one edit, and "grox_add" allows two.
            const size_t allowed = std::max<size_t>(1, candidate.size() / 3);
            if (distance <= allowed && (nearest == nullptr || distance < nearestDistance)) {
                nearest = &function;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

}  // namespace grox::command_line
