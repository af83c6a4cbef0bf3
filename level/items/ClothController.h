#pragma once
#include <vector>

#include "level/items/ItemBaseController.h"

// A try-on suit (tag "Cloth").
class ClothController : public ItemBaseController {
public:
    int SuitId = 0;
    float ChangeWeightNumber = 0;
};

// Clothes of the body-weight levels (tag "RewardCloth").
class RewardClothController : public ItemBaseController {
public:
    std::vector<int> ClothIndexs;
    float ChangeWeightNumber = 0;  // selects the haptic only
};

// A try-on pet (tag "Pet").
class PetController : public ItemBaseController {
public:
    int PetId = -1;
};

// Coins (tag "Coin").
class CoinController : public ItemBaseController {
public:
    int CoinNumber = 10;
};
