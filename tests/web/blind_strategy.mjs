// What the blind player makes of what it has read, and what it answers: no browser here. The
// question comes from the newest entries of the message log (the game's own texts) or, for the
// two start-up questions on the text screen, from the question status; the board is the text
// board's rows.

const patterns = [
  ['anyKey', /PRESS ANY KEY/],
  ['placement', /^YOU HAVE\s+(\S+)\s+TROOPS TO ADD\s+ENTER COUNTRY,NUMBER OF ARMIES TO ADD \?/],
  ['actionMenu', /^ATTACK, PASS, MOVE OR REFRESH$/],
  ['attackTarget', /^ATTACK WHO\?/],
  ['attackSource', /^FROM WHICH OF YOUR COUNTRIES\?/],
  ['goAgain', /^GO AGAIN$/],
  ['moveInCount', /^YOU HAVE\s+(\S+)\s+TROOPS LEFT HOW MANY TO MOVE\?/],
  ['moveOrigin', /^MOVE FROM WHERE\?/],
  ['moveDestination', /^MOVE TO WHERE\?/],
  ['moveCount', /^MOVE HOW MANY TROOPS\?/],
];

// The question the game waits on: {kind, number} (number: the pool of a placement or the troops
// left at a move-in), {kind: 'goAgain', attackers, defenders}, or null when neither the status
// nor the newest entry is a question this player knows.
export function readQuestion(status, entries) {
  const newest = entries.length > 0 ? entries[entries.length - 1] : '';
  for (const [kind, pattern] of patterns) {
    const match = newest.match(pattern);
    if (!match) continue;
    if (kind === 'goAgain') {
      const battle = (entries[entries.length - 2] ?? '').match(/^(\S+)\s+AGAINST\s+(\S+)$/);
      if (!battle) return null;
      return {kind, attackers: Number(battle[1]), defenders: Number(battle[2])};
    }
    return {kind, number: match[1] === undefined ? undefined : Number(match[1])};
  }
  // The start-up's questions stand on the text screen, not on the message rows.
  if (/seed/i.test(status)) return {kind: 'seed'};
  if (/fast/i.test(status) && /slow/i.test(status)) return {kind: 'speed'};
  if (/any key/i.test(status)) return {kind: 'anyKey'};
  return null;
}

const own = (board, country) => board.get(country)?.owner === 'YOU';
const enemyNeighbours = (board, country) =>
  board.get(country).neighbours.filter((other) => board.has(other) && !own(board, other));
const ownCountries = (board) => [...board.keys()].filter((country) => own(board, country));

// The armies a country can give away and keep one: its whole armies less one (a fraction is
// kept, so the count typed never exceeds what the game allows).
const spare = (armies) => Math.max(0, Math.floor(armies) - 1);

// The own country with the most armies that borders an enemy (the lowest number among equals).
export function strongestBorder(board) {
  let best = null;
  for (const country of ownCountries(board)) {
    if (enemyNeighbours(board, country).length === 0) continue;
    if (best === null || board.get(country).armies > board.get(best).armies) best = country;
  }
  return best;
}

// The attack with the largest lead of at least 3 armies: {source, target}, or null.
export function bestAttack(board) {
  let best = null;
  for (const source of ownCountries(board)) {
    for (const target of enemyNeighbours(board, source)) {
      const lead = board.get(source).armies - board.get(target).armies;
      if (lead >= 3 && (best === null || lead > best.lead)) best = {source, target, lead};
    }
  }
  return best && {source: best.source, target: best.target};
}

// A troop move toward the front: from the own country behind the front with the most armies to
// spare, to its own neighbour nearest the front (in steps over own countries). Null when no own
// country behind the front has armies to spare or none is nearer the front than it.
export function bestMove(board) {
  const distance = new Map();
  let frontier = ownCountries(board).filter((country) => enemyNeighbours(board, country).length > 0);
  frontier.forEach((country) => distance.set(country, 0));
  while (frontier.length > 0) {
    const next = [];
    for (const country of frontier) {
      for (const other of board.get(country).neighbours) {
        if (own(board, other) && !distance.has(other)) {
          distance.set(other, distance.get(country) + 1);
          next.push(other);
        }
      }
    }
    frontier = next;
  }
  let best = null;
  for (const origin of ownCountries(board)) {
    const count = spare(board.get(origin).armies);
    if (!(distance.get(origin) > 0) || count === 0) continue;
    if (best !== null && count <= best.count) continue;
    const destination = board.get(origin).neighbours
      .filter((other) => own(board, other) && distance.get(other) < distance.get(origin))
      .sort((a, b) => distance.get(a) - distance.get(b) || a - b)[0];
    if (destination !== undefined) best = {origin, destination, count};
  }
  return best;
}

// The player: given the question and the board, the keys to press ('\n' for Enter). `plan`
// carries an attack or a move from the menu through the questions that follow it.
export class BlindStrategy {
  constructor(seed) {
    this.seed = seed;
    this.plan = null;
    this.counts = {placements: 0, attacks: 0, moves: 0};
  }

  answer(question, board) {
    switch (question.kind) {
      case 'seed': return `${this.seed}\n`;
      case 'speed': return 'F';
      case 'anyKey': return ' ';
      case 'placement': {
        const country = strongestBorder(board) ?? ownCountries(board)[0];
        this.counts.placements++;
        return `${country},${question.number}\n`;
      }
      case 'actionMenu': {
        const attack = bestAttack(board);
        if (attack) {
          this.plan = attack;
          this.counts.attacks++;
          return 'A';
        }
        const move = bestMove(board);
        if (move) {
          this.plan = move;
          this.counts.moves++;
          return 'M';
        }
        return 'P';
      }
      case 'attackTarget': return `${this.planned('target')}\n`;
      case 'attackSource': return `${this.planned('source')}\n`;
      case 'goAgain': return question.attackers > question.defenders ? 'Y' : 'N';
      case 'moveInCount': return `${spare(question.number)}\n`;
      case 'moveOrigin': return `${this.planned('origin')}\n`;
      case 'moveDestination': return `${this.planned('destination')}\n`;
      case 'moveCount': return `${this.planned('count')}\n`;
      default: throw new Error(`no answer for the question ${question.kind}`);
    }
  }

  planned(part) {
    if (this.plan?.[part] === undefined) throw new Error(`asked for the ${part} with no plan made at the menu`);
    return this.plan[part];
  }
}
