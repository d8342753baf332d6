// The blind player's game against the native program's run of the same keys: the winner and the
// cycles the page announced, its log's victory message and the world its board table showed at
// the end must be the native run's, and the player must have placed, attacked and moved troops
// at least once each.
//
//   node tests/web/blind_compare.mjs REPORT DUMP TRANSCRIPT KEYS
//
// REPORT: blind_player.mjs's report; DUMP and TRANSCRIPT: the native headless run of KEYS, the
// keys it pressed. Prints one line on what was played; exit status 0 when everything agrees.
import {readFileSync} from 'node:fs';

const [reportFile, dumpFile, transcriptFile, keysFile] = process.argv.slice(2);
const report = JSON.parse(readFileSync(reportFile, 'utf8'));
const dump = JSON.parse(readFileSync(dumpFile, 'utf8'));
const transcript = readFileSync(transcriptFile, 'utf8').split('\n');
const keys = readFileSync(keysFile, 'utf8');

// Each side's announcement of the end and the game's own message of its victory.
const winners = [
  ['human', 'YOU HAVE WON', 'YOU HAVE CONQUERED THE WORLD'],
  ['sovietBlock', 'THE SOVIET BLOCK HAS WON', 'THE SOVIET BLOCK HAS CONQUERED THE WORLD'],
  ['commonMarket', 'THE COMMON MARKET HAS WON', 'THE COMMON MARKET HAS CONQUERED THE WORLD'],
];
const owners = {'COMMON MARKET': 0, 'YOU': 1, 'SOVIET BLOCK': 2};

const faults = [];
const end = report.announcements.map((text) => text.match(/^(.*) IN CYCLE (\d+)$/)).find(Boolean);
const winner = winners.find(([, announced]) => end?.[1] === announced);
if (winner === undefined) {
  faults.push(`the announcements name no winner: ${JSON.stringify(report.announcements)}`);
} else if (!report.victory.includes(winner[2])) {
  faults.push(`the log's last entries ${JSON.stringify(report.victory)} lack "${winner[2]}"`);
}
if (dump.ended !== 'victory') {
  faults.push(`the native run of the keys ended with "${dump.ended}", not a victory`);
} else if (winner !== undefined && dump.winner !== winner[0]) {
  faults.push(`the page announced ${winner[0]}, the native run ${dump.winner}`);
}
// The native log's summary: "# YOU HAVE WON IN CYCLE 13".
if (end !== undefined && !transcript.includes(`# ${end[0]}`)) {
  faults.push(`the native transcript lacks "# ${end[0]}": it ends ${JSON.stringify(transcript.slice(-3))}`);
}

const countries = report.board.map((row) => row.country);
if (JSON.stringify(countries) !== JSON.stringify([...Array(43).keys()].map((index) => index + 1))) {
  faults.push(`the board lists the countries ${countries.join(' ')}, not 1 to 43`);
}
for (const {country, owner, armies} of report.board) {
  const record = dump.world[country];
  if (record === undefined) continue;
  if (owners[owner] !== record.owner || armies !== record.armies) {
    faults.push(`country ${country}: the board shows ${owner} with ${armies}, the native world owner ${record.owner} with ${record.armies}`);
  }
}
for (const act of ['placements', 'attacks', 'moves']) {
  if (!(report[act] >= 1)) faults.push(`the player made no ${act.replace('moves', 'troop moves')}`);
}

faults.forEach((fault) => console.error(`blind play: ${fault}`));
console.log(`blind play: seed ${report.seed}, ${report.cycles} cycles, ${report.announcements.join(' / ')}; ` +
  `${keys.length} keys in ${report.answers} answers (${report.placements} placements, ${report.attacks} attacks, ` +
  `${report.moves} troop moves) in ${Math.round(report.seconds)} s; the native program with the same keys: ` +
  `${dump.ended}, ${dump.winner}; ${faults.length} differences`);
process.exitCode = faults.length === 0 ? 0 : 1;
