create or alter procedure NAV_SZLAEXP_SZLA_SPA_712 (
  PDATTOL date,
  PDATUIG date,
  PBTOKOD varchar(3),
  PNULNLK char(1))
returns (
  SZLASRC integer,
  SZLANUM integer,
  KELTDAT date,
  SZLASZAM varchar(20),
  SZLATIP varchar(3),
  ELOZMSZLASZAM varchar(20),
  VEVADOSZAM varchar(13),
  VEVNEV varchar(60),
  VEVCIM varchar(80),
  AFAOSZ numeric(15,4),
  VALKOD varchar(3),
  BRUOSZ numeric(15,4))
as
declare KELTEV integer;
declare BTOKOD varchar(3);
declare SORSZA integer;
declare STORNO char(1);
declare SZLTIP char(1);
declare STOSRC integer;
declare STONUM integer;
begin
  for select a.SZASRC, a.SZANUM, a.NAPDAT, a.KELTEV, a.BTOKOD, a.SORSZA,
             a.STORNO, a.SZLTIP, a.STOSRC, a.STONUM,
             p.ADOSZA, p.PARNEV,
             substring(p.PARIRA || ' ' || p.PARVAR || ', ' || p.PARCIM from 1 for 80),
             a.VALKOD
        from HOTXSZA a
        join GYOXSZA g on g.SZASRC = a.SZASRC and g.SZANUM = a.SZANUM
        left join HOTXSZP p on p.SZASRC = a.SZASRC and p.SZANUM = a.SZANUM
       where a.NAPDAT between :PDATTOL and :PDATUIG
         and a.BTOKOD = :PBTOKOD
         and a.ALREND = 'GYO'
         and g.BIZTIP is distinct from 'N'
       order by a.NAPDAT, a.BTOKOD, a.SORSZA
        into :SZLASRC, :SZLANUM, :KELTDAT, :KELTEV, :BTOKOD, :SORSZA,
             :STORNO, :SZLTIP, :STOSRC, :STONUM,
             :VEVADOSZAM, :VEVNEV, :VEVCIM, :VALKOD
  do
  begin
    SZLASZAM = BTOKOD || '-' || KELTEV || '/' || SORSZA;

    if (STORNO = 'J' or SZLTIP = 'J') then
      SZLATIP = 'SZN';
    else if (SZLTIP = 'M') then
      SZLATIP = 'MN';
    else
      SZLATIP = 'NOR';

    ELOZMSZLASZAM = null;
    if (SZLATIP <> 'NOR') then
      select a.BTOKOD || '-' || a.KELTEV || '/' || a.SORSZA
        from HOTXSZA a
       where a.SZASRC = :STOSRC and a.SZANUM = :STONUM
        into :ELOZMSZLASZAM;

    select sum(x.AFAOSZ), sum(x.VALBRUOSZ)
      from HOTXSZT_TAR x
     where x.SZASRC = :SZLASRC and x.SZANUM = :SZLANUM
       and x.BONTIP in ('N', 'O')
      into :AFAOSZ, :BRUOSZ;

    if (PNULNLK = 'N' or BRUOSZ not between -0.01 and 0.01) then
      suspend;
  end
end!!
