// The catalogue of stage ideas: enough of them, each named once, each rule used, and the list in
// the docs the same as the catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Ideas.h"

namespace {

using namespace stagegen;

TEST(IdeasTest, TheCatalogueHoldsEnoughDistinctIdeasUsingEveryRule) {
  std::set<std::string> names;
  TRuleSet used = 0;
  for (const TIdea& idea : Ideas()) {
    SCOPED_TRACE(idea.Name);
    // The second part of what insert returns is false when the set already holds the name.
    EXPECT_TRUE(names.insert(idea.Name).second) << "named twice";
    std::string sentence = idea.Sentence;
    // Must stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(sentence.empty());
    EXPECT_TRUE(sentence.back() == '.' || sentence.back() == '?');
    EXPECT_NE(idea.Rules & (RuleBit(ruToiletWalk) | RuleBit(ruPileGoal)), 0) << "no goal among its rules";
    // Checked both ways: a toilet idea must list the walk, and an idea with another goal must not.
    EXPECT_EQ(idea.Goal == igToilet, (idea.Rules & RuleBit(ruToiletWalk)) != 0);
    EXPECT_LE(idea.Blocks[0], idea.Blocks[1]);
    used |= idea.Rules;
  }
  EXPECT_GE(names.size(), 35u);
  // The shift and subtraction set the lowest RuleCount bits, as a count of 3 would give 7.
  // Comparing names makes a failure show which rule no idea uses.
  EXPECT_EQ(RuleNames(used), RuleNames(static_cast<TRuleSet>((1u << RuleCount) - 1)));
  EXPECT_THROW(IdeaNamed("no such idea"), std::invalid_argument);
}

TEST(IdeasTest, TheDocsListEveryIdeaAsTheCatalogueHasIt) {
  std::ifstream file(DOCS_DIR "/stage-ideas.md");
  ASSERT_TRUE(file) << "docs/stage-ideas.md is missing";
  std::stringstream text;
  text << file.rdbuf();
  for (const TIdea& idea : Ideas()) {
    // The closing newline makes the sentence match to its very end, so words added after it in the
    // docs fail too.
    std::string line =
        std::string("- `") + idea.Name + "` (" + RuleNames(idea.Rules) + "): " + idea.Sentence + "\n";
    EXPECT_NE(text.str().find(line), std::string::npos) << "the docs lack or differ on: " << line;
  }
}

}  // namespace
