#!/usr/bin/env python3
"""Writes the records of the encoding corpus: names, events, results and comments in
Japanese, simplified and traditional Chinese, Korean and Western European languages,
each written out in the encodings records in that language come in, without CA[].

    python3 make-corpus.py            (writes the .sgf files beside this script)

The texts are made up for this corpus (the players' names are well-known or invented).
Each language gives three kinds of record: names only (short), names with an event, a
result and long comments, and names in the language among English text (mixed)."""
import os

here = os.path.dirname(os.path.abspath(__file__))

texts = {
    'ja': {
        'encodings': [('shift_jis', 'cp932'), ('euc-jp', 'euc_jp')],
        'names': ['井山裕太', '張栩', '山下敬吾', '高尾紳路', '羽根直樹', '河野臨', '一力遼', '芝野虎丸', '小林光一', '趙治勲',
                  '武宮正樹', '大竹英雄', '林海峰', '坂田栄男', '藤沢秀行', '加藤正夫', '石田芳夫', '吉原由香里', '謝依旻', '藤沢里菜',
                  '上野愛咲美', '仲邑菫', '許家元', '余正麒', '村川大介', '佐田篤史', '大西竜平', '本木克弥', '鈴木歩', '向井千瑛'],
        'events': ['第48期名人戦挑戦手合七番勝負第3局', '本因坊戦リーグ', '第70期王座戦', '碁聖戦本戦', 'NHK杯テレビ囲碁トーナメント',
                   '天元戦挑戦者決定戦', '十段戦', '女流本因坊戦'],
        'results': ['黒中押し勝ち', '白1目半勝ち', '黒6目半勝ち', '白中押し勝ち', '白時間切れ勝ち'],
        'comments': ['黒の打ち方は少し緩かった。ここは左下を先に打つべきでした。', 'この一手で白は厚みを築き、形勢は互角になった。',
                     '実戦の進行では黒が先手で右辺に回り、少し打ちやすい局面です。', 'コウを仕掛けたのは疑問で、白に上手く凌がれました。',
                     '白の大石が死んでしまい、ここで勝負が決まりました。', 'ツケからハネの定石ですが、黒はキリを狙っています。',
                     '解説：この辺りは難しい戦いになりそうです。', '終盤のヨセで白が逆転しました。黒は残念な結果です。'],
    },
    'zh-Hans': {
        'encodings': [('gb18030', 'gb18030')],
        'names': ['柯洁', '古力', '常昊', '聂卫平', '马晓春', '陈耀烨', '芈昱廷', '时越', '唐韦星', '江维杰', '范廷钰', '杨鼎新',
                  '辜梓豪', '丁浩', '李轩豪', '党毅飞', '谢科', '檀啸', '王星昊', '许嘉阳', '於之莹', '周睿羊', '孔杰', '朴文尧',
                  '刘星', '邬光亚', '连笑', '黄云嵩', '廖元赫', '李钦诚'],
        'events': ['第25届LG杯世界棋王战决赛', '中国围棋甲级联赛第10轮', '全国围棋个人赛', '春兰杯世界职业围棋锦标赛半决赛',
                   '应氏杯八强赛', '新人王战', '名人战挑战赛第二局', '天元战'],
        'results': ['黑中盘胜', '白胜1/4子', '黑胜3又3/4子', '白中盘胜', '黑超时负'],
        'comments': ['黑棋这手下得太缓了，应该先占左下角的大场。', '白棋这一手非常厚实，局面已经变得两分。',
                     '实战中黑棋抢到先手，转向右边，形势稍好。', '开劫是疑问手，白棋很好地化解了。', '白棋大龙被杀，胜负就此决定。',
                     '这是常见的定式，黑棋在寻找断点。', '讲解：这一带的战斗将会非常复杂。', '官子阶段白棋实现了逆转，黑棋很可惜。'],
    },
    'zh-Hant': {
        'encodings': [('big5', 'cp950')],
        'names': ['周俊勳', '林至涵', '王元均', '陳詩淵', '許皓鋐', '賴均輔', '簡靖庭', '蕭正浩', '林立祥', '黑嘉嘉', '張凱馨',
                  '王立誠', '林海峰', '張栩', '謝依旻', '楊子萱', '俞俐均', '盧鈺樺', '潘善琪', '彭景華', '陳祈睿', '林書陽',
                  '廖元赫', '游家松', '吳肇毅', '王銘琬', '張正平', '林君諺', '徐靖恩', '劉耀文'],
        'events': ['第18期天元戰挑戰賽第一局', '國手戰', '棋王戰決賽', '海峰盃職業圍棋賽', '名人戰循環圈', '新人王戰', '女子圍棋聯賽', '台灣圍棋公開賽'],
        'results': ['黑中盤勝', '白勝1/4子', '黑勝6目半', '白中盤勝', '黑超時負'],
        'comments': ['黑棋這手下得太緩了，應該先佔左下角的大場。', '白棋這一手非常厚實，局面已經變得兩分。',
                     '實戰中黑棋搶到先手，轉向右邊，形勢稍好。', '開劫是疑問手，白棋很好地化解了。', '白棋大龍被殺，勝負就此決定。',
                     '這是常見的定式，黑棋在尋找斷點。', '講解：這一帶的戰鬥將會非常複雜。', '官子階段白棋實現了逆轉，黑棋很可惜。'],
    },
    'ko': {
        'encodings': [('euc-kr', 'cp949')],
        'names': ['이세돌', '박정환', '신진서', '최정', '조훈현', '이창호', '유창혁', '김지석', '강동윤', '원성진', '박영훈',
                  '오정아', '김은지', '변상일', '신민준', '안성준', '나현', '이동훈', '최철한', '목진석', '한종진', '조혜연',
                  '김채영', '오유진', '허서현', '박지은', '윤준상', '홍성지', '백홍석', '송태곤'],
        'events': ['제25기 GS칼텍스배 프로기전 결승 3국', '국수전 도전기', '명인전', 'KB국민은행 바둑리그', '여자국수전', '바둑왕전',
                   '신인왕전 준결승', '농심신라면배 세계바둑최강전'],
        'results': ['흑 불계승', '백 6집반승', '흑 1집반승', '백 불계승', '흑 시간승'],
        'comments': ['흑의 이 수는 조금 느슨했습니다. 좌하귀를 먼저 두어야 했습니다.', '백은 이 한 수로 두터움을 쌓았고 형세는 호각이 되었습니다.',
                     '실전에서는 흑이 선수를 잡아 우변으로 향했고 조금 두기 편한 국면입니다.', '패를 건 것은 의문수였고 백이 잘 수습했습니다.',
                     '백 대마가 잡히면서 승부가 결정되었습니다.', '붙이고 젖히는 정석인데 흑은 끊는 수를 노리고 있습니다.',
                     '해설: 이 부근은 어려운 싸움이 될 것 같습니다.', '끝내기에서 백이 역전했습니다. 흑으로서는 아쉬운 결과입니다.'],
    },
    'latin': {
        'encodings': [('windows-1252', 'cp1252')],
        'names': ['Jürgen Müller', 'Stéphane Dupré', 'Søren Østergaard', 'Frédéric Donzet', 'André Gonçalves', 'Sébastien Lœb',
                  'Björn Söderström', 'José Ramón Ibáñez', 'Niño Peña', 'Ólafur Þórsson', 'Åsa Lindqvist', 'François Lefèvre',
                  'Günther Schäfer', 'Zoë Brontë', 'Inês Conceição', 'Jörg Hübner', 'Maëlle Guérin', 'Raúl Muñoz',
                  'Kjersti Bråten', 'Désirée Nöth', 'Hélène Bérard', 'Mårten Ekström', 'Iñaki Etxeberría', 'Ulrike Weiß',
                  'Chloé Ménard', 'Fabián Cortés', 'Dörte Krüger', 'Gaëtan Piñeiro', 'Søs Fenger', 'Émile Rouxel'],
        'events': ['Championnat d\'Europe – ronde 3', 'Deutsche Meisterschaft, Endrunde', 'Campeonato de España', 'Coupe de Paris',
                   'Íslandsmót í Go', 'Göteborg Open', 'Tournoi de Besançon', 'Münchner Go-Turnier'],
        'results': ['B+R', 'W+1.5', 'B+6.5', 'W+Résignation', 'B+T'],
        'comments': ['Très bon coup, mais la réponse blanche était évidente.', 'Schwarz hätte hier zuerst die linke untere Ecke spielen müssen.',
                     'Esta jugada es demasiado lenta; el negro pierde la iniciativa.', 'Le ko était une erreur : blanc s’en sort très bien.',
                     'Die große weiße Gruppe stirbt – damit ist die Partie entschieden.', 'Un joseki classique… noir vise la coupe.',
                     'Ahora la lucha en esta zona será muy difícil.', 'Im Endspiel hat Weiß das Blatt gewendet; schade für Schwarz.'],
    },
}

english = ['Black takes the initiative here and turns to the right side.', 'A solid move; the game is even now.',
           'Commentary by the organisers, round 3 of the league.', 'White resigned after the big group died.']


def moves(count, offset):
    letters = 'abcdefghijklmnopqrs'
    return ''.join(f';{"BW"[i % 2]}[{letters[(i * 7 + offset) % 19]}{letters[(i * 5 + 3 * offset) % 19]}]' for i in range(count))


def escape(text):
    return text.replace('\\', '\\\\').replace(']', '\\]')


def records(t):
    names, events, results, comments = t['names'], t['events'], t['results'], t['comments']
    for i in range(0, len(names), 2):
        n = i // 2
        pb, pw = escape(names[i]), escape(names[i + 1])
        yield f'names-{n:02}', f'(;GM[1]FF[4]SZ[19]KM[6.5]PB[{pb}]PW[{pw}]{moves(30, n)})'
        if n < len(events):
            said = [comments[(n + k) % len(comments)] for k in range(3)]
            body = ''.join(f';{"BW"[k % 2]}[{"pdq"[k]}{"dpq"[k]}]C[{escape(c)}]' for k, c in enumerate(said))
            yield f'game-{n:02}', (f'(;GM[1]FF[4]SZ[19]PB[{pb}]PW[{pw}]EV[{escape(events[n])}]RE[{escape(results[n % len(results)])}]'
                                   f'DT[2024-05-{n + 1:02}]{body}{moves(60, n)})')
            mixed = f'{english[n % len(english)]} {english[(n + 1) % len(english)]}'
            yield f'mixed-{n:02}', (f'(;GM[1]FF[4]SZ[19]PB[{pb}]PW[{pw}]EV[Online league, round {n + 1}]RE[B+R]'
                                    f';B[pd]C[{escape(mixed)}];W[dp]C[{escape(english[(n + 2) % len(english)])}]{moves(40, n)})')


for language, t in texts.items():
    for encoding, codec in t['encodings']:
        folder = os.path.join(here, encoding)
        os.makedirs(folder, exist_ok=True)
        for name, record in records(t):
            with open(os.path.join(folder, f'{language}-{name}.sgf'), 'wb') as f:
                f.write(record.encode(codec))
