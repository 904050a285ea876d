// Who won, what each side lost, the winner's experience, and the price of a surrender.

#include "game/combat/rules/Battle.h"

#include <algorithm>
#include <limits>

#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"

namespace {

constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t Battle::Outcome() const
{
    // The defender is tested first: when both sides fall in one event, the attacker has won.
    if (m_defenderArmy.LivingCount() == 0)
        return AttackerWon;
    if (m_attackerArmy.LivingCount() == 0)
        return DefenderWon;
    // Both sides still have something living, so there is no winner yet.
    return 0;
}

// Needs result.outcome and result.ending set beforehand and derives the sides, losses and
// experience from them. Any outcome but AttackerWon counts as the defender's win, an undecided 0
// included, so call it only once Outcome has named a winner.
void Battle::ComputeResult(BattleResult& result) const
{
    const bool attackerWon = result.outcome == AttackerWon;
    result.winner = attackerWon ? m_attacker : m_defender;
    result.loser = attackerWon ? m_defender : m_attacker;
    const BattleArmy& winnerArmy = attackerWon ? m_attackerArmy : m_defenderArmy;
    const BattleArmy& loserArmy = attackerWon ? m_defenderArmy : m_attackerArmy;
    result.winnerLosses = winnerArmy.Losses();
    result.loserLosses = loserArmy.Losses();
    int64_t experience = result.winner != nullptr ? result.winner->DamageTotal() : 0;

    if (result.loser != nullptr) {
        if (QueryAs<HeroParticipant>(result.loser) != nullptr) {
            if (const Hero* hero = result.loser->GetHero()) {
                // A beaten hero of level 4 adds 2000, one who retreated 1000 and one who
                // surrendered nothing. The sums run in 64 bits and are cut to the int32 range only
                // at the end.
                if (result.ending == BattleEnding::FoughtOut)
                    experience += 500 * int64_t{hero->Level()};
                else if (result.ending == BattleEnding::Retreated)
                    experience += 250 * int64_t{hero->Level()};
            }
        } else if (QueryAs<CastleParticipant>(result.loser) != nullptr) {
            if (const Castle* castle = QueryAs<Castle>(result.loser->Owner())) {
                // Unlike a lone hero's, a castle's worth does not depend on the ending: size 3
                // with a level 4 visitor adds 5000.
                experience += 1000 * int64_t{castle->Size()};
                if (const Hero* visitor = castle->VisitingHero())
                    experience += 500 * int64_t{visitor->Level()};
            }
        }
    }
    // The winner's experience percentage applies here, once: the hero's own AddExperience adds the
    // amount as it stands.
    if (result.winner != nullptr && QueryAs<HeroParticipant>(result.winner) != nullptr)
        if (const Hero* hero = result.winner->GetHero())
            experience += experience * hero->GetStat(StatExperiencePercent) / 100;
    result.experience = static_cast<int32_t>(std::clamp<int64_t>(experience, 0, Int32Max));
}

int32_t Battle::SurrenderCost(const CombatParticipant& participant) const
{
    const int64_t gold = ArmyOf(participant.Side()).GoldValue();
    const int64_t discount = std::clamp<int64_t>(participant.Stats()[StatDiplomacy], 0, 100);
    // The discount truncates, so rounding goes against the one who pays: 1010 gold at 15 percent
    // takes off 151 and costs 859. The clamp above keeps a stray percentage from raising the price
    // or turning it negative.
    const int64_t cost = discount == 0 ? gold : gold - gold * discount / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, Int32Max));
}
