#pragma once
// Indices into the 45-entry stat and bonus tables of heroes and kingdoms (primary skills first).
enum HeroStat : int {
    StatAttack = 0,
    StatDefence = 1,
    StatSpellPower = 2,
    StatKnowledge = 3,
    StatTravelBonus = 4,
    StatTravelPercent = 5,
    StatPathfindingPercent = 6,
    StatSightBonus = 7,
    StatBallistics = 9,
    StatExperiencePercent = 10,
    StatDiplomacy = 11,
    StatNecromancyPercent = 12,
    StatSpellEffectPercent = 13,
    StatSpellPointRegeneration = 14,
    StatSpellPointPercent = 15,
    StatWisdom = 16,
    StatAirSchool = 17,
    StatEarthSchool = 18,
    StatFireSchool = 19,
    StatWaterSchool = 20,
    StatArchery = 25,
    StatOffense = 26,
    StatArmorer = 29,
    StatResistance = 32,
    StatMorale = 35,
    StatLuck = 36,
    StatGoldIncome = 38,  // 38-44: daily income of the seven resources in resource order
};

inline constexpr int HeroStatCount = 45;
