// The one record every moving thing but the player's shots lives in, the intrusive lists that
// hold the records, and the small managers through which each family reaches its lists.
#pragma once
#include <cstdint>

enum ObjectState {
    OBJ_STATE_REMOVE = 0,
    OBJ_STATE_SPAWNED = 1,
    OBJ_STATE_ACTIVE = 2,
    OBJ_STATE_DYING = 3,
    OBJ_STATE_FINISHED = 4,
};

enum HitClass {
    HIT_CLASS_INTANGIBLE = 98,
    HIT_CLASS_STAGE_OBJECT = 99,
    HIT_CLASS_NORMAL = 100,
    HIT_CLASS_SHIELDED = 101,
};

struct GameObject;

// A child's link to its parent. A parent can be removed while its children still point at it,
// so the link remembers which life of the record it meant: once the record is freed (or reused)
// the link reads as no parent at all. Go through GetParent / ParentState, never through `ptr`.
struct ParentLink {
    GameObject* ptr;
    uint32_t serial;
};

struct GameObject {
    GameObject* prev;
    GameObject* next;
    ParentLink parent;
    int32_t x, y;
    int32_t offsetX, offsetY;
    int32_t vx, vy;
    int32_t boxX[4];
    int32_t boxY[4];
    int32_t boxHalfW[4];
    int32_t boxHalfH[4];
    uint8_t boxIsRect;
    int32_t hitClass;
    int32_t state;
    int32_t step;
    int32_t age;
    int32_t cycle;
    int32_t hitPoints;
    int32_t maxHitPoints;
    int32_t dropItem;
    int32_t scoreValue;
    int32_t kind;
    int32_t angle;
    int32_t angle2;
    int32_t animTick;
    int32_t animFrame;
    int32_t animSteps;
    int32_t shotProof;
    int32_t speed;
    int32_t delay;
    int32_t multiplier;
    int16_t hitFlash;
    int16_t exemptFlag;
    int32_t work[7];
    int16_t childAlive[20];
    int16_t slot;
    int32_t partSprite[4];
    int32_t partFrame[4];
    int32_t partAngle[4];
    int32_t partOffsetX[4];
    int32_t partOffsetY[4];
    // Which life of this record is current; kept by ResetObject, changed when the record is freed.
    uint32_t serial;
};

struct ObjectList {
    GameObject* first;
    GameObject* last;
    GameObject record;
};

struct ReplayNameNode {
    ReplayNameNode* prev;
    ReplayNameNode* next;
    char name[100];
    int32_t index;
};

struct ReplayNameList {
    ReplayNameNode* first;
    ReplayNameNode* last;
};

struct ShotPool;

struct BossManager {
    ObjectList* bosses; ObjectList* bulletsA; ObjectList* bulletsB; ObjectList* shells;
    ObjectList* particles; ObjectList* player; ObjectList* items; ObjectList* sparks;
    ObjectList* enemies; ObjectList* stageObjects;
};
struct EnemyManager {
    ObjectList* enemies; ObjectList* bulletsA; ObjectList* bulletsB; ObjectList* particles;
    ObjectList* player; ObjectList* items; ObjectList* bosses; ObjectList* sparks;
    ObjectList* scenery; ObjectList* stageObjects;
};
struct StageObjectManager {
    ObjectList* enemies; ObjectList* bulletsA; ObjectList* bulletsB; ObjectList* shells;
    ObjectList* particles; ObjectList* player; ObjectList* items; ObjectList* bosses;
    ObjectList* sparks; ObjectList* stageObjects;
};
struct EnemyBulletManager {
    ObjectList* bullets; ObjectList* childBullets; ObjectList* particles; ObjectList* player;
    ObjectList* items; ObjectList* stageObjects; ObjectList* sparks; ShotPool* shotPool;
};
struct ParticleManager { ObjectList* particles; };
struct ItemManager { ObjectList* items; ObjectList* sparks; ObjectList* player; };
struct ShellManager { ObjectList* shells; ObjectList* particles; ObjectList* player; };
struct EffectManager { ObjectList* effects; };
struct ShotManager {
    ObjectList* stageObjects; ObjectList* bosses; ObjectList* enemies; ObjectList* bulletsA;
    ObjectList* bulletsB; ObjectList* shells; ObjectList* particles; ObjectList* player;
    ShotPool* shotPool; ObjectList* items; ObjectList* sparks;
};

// List operations.
ObjectList* InitList(ObjectList* list);
ReplayNameList* InitList(ReplayNameList* list);
GameObject* AppendNode(ObjectList* list, GameObject* node);
ReplayNameNode* AppendNode(ReplayNameList* list, ReplayNameNode* node);
GameObject* RemoveNode(ObjectList* list, GameObject* node);
void ClearList(ObjectList* list);
void DestroyList(ObjectList* list);
void ResetObject(GameObject* object);
void StepAnimation(GameObject* object, int32_t limit);
ReplayNameNode* AddReplayName(ReplayNameList* list, const char* name, int32_t index);
void InitReplayNameNode(ReplayNameNode* node);
void ClearReplayNameList(ReplayNameList* list);
void DestroyReplayNameList(ReplayNameList* list);

// Records come from a pool: addresses stay put while a record lives, and a freed record's memory
// stays ours, so a stale link can still be checked against the record's serial.
GameObject* AllocObject();
void FreeObject(GameObject* object);
int32_t LiveObjectCount();

// The safe parent link.
void SetParent(GameObject* child, GameObject* parent);
GameObject* GetParent(const GameObject* child);   // null when none or removed
int32_t ParentState(const GameObject* child);      // 0 when none or removed

// Manager constructors store their arguments in order.
void InitFamilyManager(BossManager* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d, ObjectList* e,
                       ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j);
void InitFamilyManager(EnemyManager* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d, ObjectList* e,
                       ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j);
void InitFamilyManager(StageObjectManager* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d,
                       ObjectList* e, ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j);
void InitBulletManager(EnemyBulletManager* m, ObjectList* own, ObjectList* child, ObjectList* particles,
                       ObjectList* player, ObjectList* items, ObjectList* stageObjects, ObjectList* sparks,
                       ShotPool* shotPool);
void InitTrioManager(ItemManager* m, ObjectList* a, ObjectList* b, ObjectList* c);
void InitTrioManager(ShellManager* m, ObjectList* a, ObjectList* b, ObjectList* c);
void InitSingleListManager(ParticleManager* m, ObjectList* a);
void InitSingleListManager(EffectManager* m, ObjectList* a);
void InitShotManager(ShotManager* m, ObjectList* stageObjects, ObjectList* bosses, ObjectList* enemies,
                     ObjectList* bulletsA, ObjectList* bulletsB, ObjectList* shells, ObjectList* particles,
                     ObjectList* player, ShotPool* shotPool, ObjectList* items, ObjectList* sparks);

// The twelve global lists and the eleven managers.
extern ObjectList playerList, bossList, enemyList, bulletListA, bulletListB, particleList, itemList,
    sparkList, sceneryList, stageObjectList, shellList;
extern ReplayNameList replayNameList;

extern BossManager bossManager;
extern EnemyManager enemyManager;
extern EnemyBulletManager bulletManagerA, bulletManagerB;
extern ParticleManager particleManager;
extern ItemManager itemManager;
extern StageObjectManager stageObjectManager;
extern EffectManager sparkManager, sceneryManager;
extern ShellManager shellManager;
extern ShotManager shotManager;

// The player is the record embedded in the head of playerList.
inline GameObject* Player() { return &playerList.record; }

// Builds the eleven managers in their fixed order; called once at start-up.
void BuildFamilyManagers();
