#pragma once
// The fuzzy score of the translation memory: how alike two source texts are, in percent.
#include <string_view>

namespace quorvel {

// 100: the texts are identical. 99: they differ only in case, white space or the numbers of
// placeholders (see foldText). Otherwise at most 98: the mean of a character score (one minus
// the edit distance of the folded texts over the longer length) and a word score (the shared
// words of both texts over all their words), rounded.
int similarityScore(std::u16string_view a, std::u16string_view b);

// The same for texts already folded with foldText, when the raw texts are known to differ.
int foldedSimilarityScore(std::u16string_view foldedA, std::u16string_view foldedB);

}  // namespace quorvel
