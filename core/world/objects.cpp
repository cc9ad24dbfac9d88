/*
 * Keeps every game object record in a pooled free list, tags each live record with a serial so
 * parent links can detect a freed or reused parent, and links records into doubly linked lists.
 * Replay names use their own heap-allocated list. A static object sets up the global lists before
 * the entry point and clears them at exit, and BuildFamilyManagers wires each manager to the fixed
 * set of lists it works on.
 */
#include "core/world/objects.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/player/shot_pool.h"

// Construction order matters only for destruction at exit, which runs in reverse.
ObjectList playerList, bossList, enemyList, bulletListA, bulletListB, particleList, itemList, sparkList,
    sceneryList, stageObjectList, shellList;
// Holds heap nodes from AddReplayName, deleted by ClearReplayNameList.
ReplayNameList replayNameList;

// Each manager only holds pointers to the lists above; BuildFamilyManagers fills them.
BossManager bossManager;
EnemyManager enemyManager;
EnemyBulletManager bulletManagerA, bulletManagerB;
ParticleManager particleManager;
ItemManager itemManager;
StageObjectManager stageObjectManager;
EffectManager sparkManager, sceneryManager;
ShellManager shellManager;
ShotManager shotManager;

// ---- record pool ----------------------------------------------------------------------------

enum { POOL_CHUNK = 512 };

// Each block holds POOL_CHUNK records at fixed addresses, so a stale parent pointer still points
// into pool memory whose serial can be read.
static std::vector<GameObject*> poolChunks;
// Free records chained through next.
static GameObject* freeRecords;
// Counts up from 1; 0 is kept for freed records and unset links.
static uint32_t nextSerial = 1;
// Allocated minus freed records, as LiveObjectCount reports.
static int32_t liveRecords;

static uint32_t NewSerial()
{
    uint32_t serial = nextSerial++;
    if (nextSerial == 0) nextSerial = 1;   // 0 never names a live record
    return serial;
}

GameObject* AllocObject()
{
    // An empty free list gets a fresh zeroed chunk, linked back to front so chunk[0] is handed out
    // first; a failed allocation aborts.
    if (!freeRecords) {
        GameObject* chunk = static_cast<GameObject*>(std::calloc(POOL_CHUNK, sizeof(GameObject)));
        if (!chunk) std::abort();
        poolChunks.push_back(chunk);
        for (int i = POOL_CHUNK - 1; i >= 0; --i) {
            chunk[i].next = freeRecords;
            freeRecords = &chunk[i];
        }
    }
    // A reused record keeps its other fields from its last use; only serial, prev and next are set
    // here.
    GameObject* object = freeRecords;
    freeRecords = object->next;
    object->serial = NewSerial();
    object->prev = object->next = nullptr;
    ++liveRecords;
    return object;
}

void FreeObject(GameObject* object)
{
    // Serial 0 makes every GetParent that names this record return null until it is allocated
    // again with a new serial.
    object->serial = 0;
    object->state = OBJ_STATE_REMOVE;
    object->prev = nullptr;
    object->next = freeRecords;
    freeRecords = object;
    --liveRecords;
}

int32_t LiveObjectCount() { return liveRecords; }

void SetParent(GameObject* child, GameObject* parent)
{
    // The serial is copied at link time; once the parent is freed or reused its serial changes and
    // the link reads as gone. A null parent stores 0.
    child->parent.ptr = parent;
    child->parent.serial = parent ? parent->serial : 0;
}

GameObject* GetParent(const GameObject* child)
{
    GameObject* parent = child->parent.ptr;
    // Fails on a null pointer, a freed parent (serial 0) or a record reused since SetParent
    // (serial differs).
    if (!parent || parent->serial == 0 || parent->serial != child->parent.serial) return nullptr;
    return parent;
}

int32_t ParentState(const GameObject* child)
{
    const GameObject* parent = GetParent(child);
    // A lost parent reads as OBJ_STATE_REMOVE, the same state FreeObject leaves.
    return parent ? parent->state : OBJ_STATE_REMOVE;
}

// ---- lists ----------------------------------------------------------------------------------

ObjectList* InitList(ObjectList* list)
{
    // Only the links are dropped; nodes still in the list are not freed, which ClearList does.
    list->first = list->last = nullptr;
    // The list's own record gets a nonzero serial once so GetParent can accept it as a parent;
    // initialising again keeps the existing one.
    if (list->record.serial == 0) list->record.serial = NewSerial();
    return list;
}

ReplayNameList* InitList(ReplayNameList* list)
{
    list->first = list->last = nullptr;
    return list;
}

template <typename List, typename Node>
static Node* LinkAtTail(List* list, Node* node)
{
    // Works on an empty list too: the node becomes both first and last.
    if (!list->first) list->first = node;
    if (list->last) list->last->next = node;
    node->prev = list->last;
    node->next = nullptr;
    list->last = node;
    return node;
}

GameObject* AppendNode(ObjectList* list, GameObject* node) { return LinkAtTail(list, node); }
ReplayNameNode* AppendNode(ReplayNameList* list, ReplayNameNode* node) { return LinkAtTail(list, node); }

GameObject* RemoveNode(ObjectList* list, GameObject* node)
{
    // Neighbours are read before FreeObject overwrites next; the follower is returned so a loop
    // can carry on from it.
    GameObject* follower = node->next;
    GameObject* predecessor = node->prev;
    if (predecessor) predecessor->next = follower; else list->first = follower;
    if (follower) follower->prev = predecessor; else list->last = predecessor;
    FreeObject(node);
    return follower;
}

void ResetObject(GameObject* object)
{
    // Everything is zeroed except the serial, so parent links to this record stay valid;
    // multiplier restarts at 1.
    uint32_t serial = object->serial;
    std::memset(static_cast<void*>(object), 0, sizeof(GameObject));
    object->serial = serial;
    object->multiplier = 1;
}

void ClearList(ObjectList* list)
{
    // The list's own record is reset too, keeping its serial.
    ResetObject(&list->record);
    GameObject* node = list->first;
    while (node) {
        // next is saved first because FreeObject reuses it for the free list.
        GameObject* next = node->next;
        FreeObject(node);
        node = next;
    }
    list->last = nullptr;
    list->first = nullptr;
}

void DestroyList(ObjectList* list) { ClearList(list); }

void StepAnimation(GameObject* object, int32_t limit)
{
    object->animTick += 1;
    // The frame advances once the tick exceeds limit: limit 3 steps it every 4th call; animFrame
    // is not wrapped here.
    if (object->animTick > limit) {
        object->animFrame += 1;
        object->animTick = 0;
    }
}

void InitReplayNameNode(ReplayNameNode* node)
{
    node->prev = node->next = nullptr;
    node->name[0] = '\0';
    node->index = 0;
}

ReplayNameNode* AddReplayName(ReplayNameList* list, const char* name, int32_t index)
{
    ReplayNameNode* node = new ReplayNameNode;
    InitReplayNameNode(node);
    // Names longer than the buffer are cut, and the last byte is always the terminator.
    std::strncpy(node->name, name, sizeof node->name - 1);
    node->name[sizeof node->name - 1] = '\0';
    node->index = index;
    return AppendNode(list, node);
}

void ClearReplayNameList(ReplayNameList* list)
{
    ReplayNameNode* node = list->first;
    while (node) {
        ReplayNameNode* next = node->next;
        delete node;
        node = next;
    }
    list->last = nullptr;
    list->first = nullptr;
}

void DestroyReplayNameList(ReplayNameList* list) { ClearReplayNameList(list); }

// ---- managers -------------------------------------------------------------------------------

template <typename M>
static void StoreTen(M* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d, ObjectList* e,
                     ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j)
{
    // The argument order is the order of the manager's ten pointer fields.
    ObjectList* lists[10] = {a, b, c, d, e, f, g, h, i, j};
    // The copy needs the manager to be exactly ten list pointers and nothing else.
    static_assert(sizeof(M) == sizeof lists, "a family manager holds ten list pointers");
    std::memcpy(static_cast<void*>(m), lists, sizeof lists);
}

void InitFamilyManager(BossManager* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d, ObjectList* e,
                       ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j)
{
    StoreTen(m, a, b, c, d, e, f, g, h, i, j);
}

void InitFamilyManager(EnemyManager* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d, ObjectList* e,
                       ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j)
{
    StoreTen(m, a, b, c, d, e, f, g, h, i, j);
}

void InitFamilyManager(StageObjectManager* m, ObjectList* a, ObjectList* b, ObjectList* c, ObjectList* d,
                       ObjectList* e, ObjectList* f, ObjectList* g, ObjectList* h, ObjectList* i, ObjectList* j)
{
    StoreTen(m, a, b, c, d, e, f, g, h, i, j);
}

void InitBulletManager(EnemyBulletManager* m, ObjectList* own, ObjectList* child, ObjectList* particles,
                       ObjectList* player, ObjectList* items, ObjectList* stageObjects, ObjectList* sparks,
                       ShotPool* pool)
{
    *m = EnemyBulletManager{own, child, particles, player, items, stageObjects, sparks, pool};
}

// Braced initialisation fills the three list pointers in member order.
void InitTrioManager(ItemManager* m, ObjectList* a, ObjectList* b, ObjectList* c) { *m = ItemManager{a, b, c}; }
void InitTrioManager(ShellManager* m, ObjectList* a, ObjectList* b, ObjectList* c) { *m = ShellManager{a, b, c}; }
void InitSingleListManager(ParticleManager* m, ObjectList* a) { m->particles = a; }
void InitSingleListManager(EffectManager* m, ObjectList* a) { m->effects = a; }

void InitShotManager(ShotManager* m, ObjectList* stageObjects, ObjectList* bosses, ObjectList* enemies,
                     ObjectList* bulletsA, ObjectList* bulletsB, ObjectList* shells, ObjectList* particles,
                     ObjectList* player, ShotPool* pool, ObjectList* items, ObjectList* sparks)
{
    *m = ShotManager{stageObjects, bosses, enemies, bulletsA, bulletsB, shells, particles, player, pool, items,
                     sparks};
}

void BuildFamilyManagers()
{
    InitFamilyManager(&bossManager, &bossList, &bulletListA, &bulletListB, &shellList, &particleList, &playerList,
                      &itemList, &sparkList, &enemyList, &stageObjectList);
    InitFamilyManager(&enemyManager, &enemyList, &bulletListA, &bulletListB, &particleList, &playerList,
                      &itemList, &bossList, &sparkList, &sceneryList, &stageObjectList);
    InitBulletManager(&bulletManagerA, &bulletListA, &bulletListB, &particleList, &playerList, &itemList,
                      &stageObjectList, &sparkList, &shotPool);
    // Manager B passes bulletListB in both the own and child slots, where A gives B as its child
    // list.
    InitBulletManager(&bulletManagerB, &bulletListB, &bulletListB, &particleList, &playerList, &itemList,
                      &stageObjectList, &sparkList, &shotPool);
    InitSingleListManager(&particleManager, &particleList);
    InitTrioManager(&itemManager, &itemList, &sparkList, &playerList);
    InitFamilyManager(&stageObjectManager, &enemyList, &bulletListA, &bulletListB, &shellList, &particleList,
                      &playerList, &itemList, &bossList, &sparkList, &stageObjectList);
    InitSingleListManager(&sparkManager, &sparkList);
    InitSingleListManager(&sceneryManager, &sceneryList);
    InitTrioManager(&shellManager, &shellList, &particleList, &playerList);
    InitShotManager(&shotManager, &stageObjectList, &bossList, &enemyList, &bulletListA, &bulletListB, &shellList,
                    &particleList, &playerList, &shotPool, &itemList, &sparkList);
}

// The lists are built before the entry point runs and destroyed in reverse order after it returns.
namespace {
// Defined after the list globals in this file, so they are constructed first and still exist when
// this destructor runs.
struct ListLifetime {
    ListLifetime()
    {
        ObjectList* lists[] = {&playerList, &bossList, &enemyList, &bulletListA, &bulletListB, &particleList,
                               &itemList, &sparkList, &sceneryList, &stageObjectList, &shellList};
        for (ObjectList* list : lists) InitList(list);
        InitList(&replayNameList);
    }
    ~ListLifetime()
    {
        // Replay names go first, then the object lists in the reverse of their set-up order.
        DestroyReplayNameList(&replayNameList);
        ObjectList* lists[] = {&shellList, &stageObjectList, &sceneryList, &sparkList, &itemList, &particleList,
                               &bulletListB, &bulletListA, &enemyList, &bossList, &playerList};
        for (ObjectList* list : lists) DestroyList(list);
    }
} listLifetime;
}
